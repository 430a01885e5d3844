// SPDX-License-Identifier: Apache-2.0
// The pure hues of the shader's colour ramp, where its spectrum position t
// puts them, and the wavelength of each.
#pragma once

#include "glass/white_balance.h"

struct RampHue {
    const char* name;
    double t;
};

// Red to blue have a wavelength; magenta, the ramp's far end, mixes the two
// ends of the spectrum and has none.
constexpr RampHue kRampHues[] = {{"red", 0.0},  {"yellow", 0.2}, {"green", 0.4},
                                 {"cyan", 0.6}, {"blue", 0.8},   {"magenta", 1.0}};
constexpr int kRampHueCount = 6;
constexpr int kSpectralHueCount = 5;  // the first five

// The shader's own ramp colour at t (plugin/colour_ramp.h), taken as linear
// sRGB: pure red (1, 0, 0), yellow (0.5, 0.5, 0), green (0, 1, 0), cyan
// (0, 0.5, 0.5), blue (0, 0, 1) and magenta (0.5, 0, 0.5) at the hues' t.
Rgb ramp_colour(double t);

// The dominant wavelength of the ramp's colour at t; false where it has none.
bool ramp_wavelength(double t, double* wavelength_nm);
