// SPDX-License-Identifier: Apache-2.0
// The pure hues of the shader's colour ramp, where its spectrum position t
// puts them, and the wavelength of each.
#pragma once

#include "glass/white_balance.h"

struct RampHue {
    const char* name;
    double t;
    Rgb colour;  // the ramp's colour there, taken as linear sRGB
};

// Red to blue have a wavelength; magenta, the ramp's far end, mixes the two
// ends of the spectrum and has none. The loaded library splits a white photon
// into exactly these colours at these t (tests/plugin/colour_ramp_test.cpp).
constexpr RampHue kRampHues[] = {
    {"red", 0.0, {1.0, 0.0, 0.0}},   {"yellow", 0.2, {0.5, 0.5, 0.0}},
    {"green", 0.4, {0.0, 1.0, 0.0}}, {"cyan", 0.6, {0.0, 0.5, 0.5}},
    {"blue", 0.8, {0.0, 0.0, 1.0}},  {"magenta", 1.0, {0.5, 0.0, 0.5}}};
constexpr int kRampHueCount = 6;
constexpr int kSpectralHueCount = 5;  // the first five

// The dominant wavelength of the hue's colour; false where it has none.
bool ramp_wavelength(const RampHue& hue, double* wavelength_nm);

// The index in kRampHues of the hue nearest the colour: the one whose
// direction from white (linear sRGB (1, 1, 1), D65) in the chromaticity plane
// is nearest the colour's, as a dominant wavelength is found along such a
// direction. -1 for a colour with no hue: white, a grey, black, or one whose
// X + Y + Z is not above 0.
int nearest_ramp_hue(const Rgb& colour);
