// SPDX-License-Identifier: Apache-2.0
#include "glass/wavelength_colour.h"

#include "glass/colour_matching.h"
#include "glass/srgb.h"

Rgb wavelength_colour_scale() {
    // The mean is the integral over the width; the integral of the table is
    // exact, and the matrix is linear, so the scale is too.
    static const Rgb scale = [] {
        const double width = kSpectrumLast_nm - kSpectrumFirst_nm;
        const Rgb integral =
            linear_srgb_from_xyz(colour_matching_integral(kSpectrumFirst_nm, kSpectrumLast_nm));
        return Rgb{width / integral.r, width / integral.g, width / integral.b};
    }();
    return scale;
}

Rgb wavelength_colour(double wavelength_nm) {
    const Rgb scale = wavelength_colour_scale();
    const Rgb c = linear_srgb_from_xyz(colour_matching(wavelength_nm));
    return c * scale;
}
