// SPDX-License-Identifier: Apache-2.0
#include "glass/ramp_hues.h"

#include "glass/dominant_wavelength.h"
#include "glass/srgb.h"

bool ramp_wavelength(const RampHue& hue, double* wavelength_nm) {
    return dominant_wavelength(xyz_from_linear_srgb(hue.colour), wavelength_nm);
}
