// SPDX-License-Identifier: Apache-2.0
#include "glass/ramp_hues.h"

#include "glass/dominant_wavelength.h"
#include "glass/srgb.h"
#include "plugin/colour_ramp.h"

Rgb ramp_colour(double t) {
    const Color weights = spectrum_weights(t);
    return {weights.r, weights.g, weights.b};
}

bool ramp_wavelength(double t, double* wavelength_nm) {
    return dominant_wavelength(xyz_from_linear_srgb(ramp_colour(t)), wavelength_nm);
}
