// SPDX-License-Identifier: Apache-2.0
// The dominant wavelength of a colour: the wavelength of the spectral colour
// that, mixed with white, matches it. It lies where the line from the white
// point through the colour's chromaticity meets the spectral locus.
#pragma once

#include "glass/colour_matching.h"

// The D65 white point's chromaticity, sRGB's white.
constexpr double kWhiteX = 0.3127;
constexpr double kWhiteY = 0.3290;

// Finds the dominant wavelength on the locus of the colour matching
// functions (colour_matching.h), 360 to 830 nm. Returns false for a colour
// with none: one on the purple side of the white point, whose line meets the
// straight purple line between the locus's ends instead, or white itself.
bool dominant_wavelength(const Xyz& colour, double* wavelength_nm);
