// SPDX-License-Identifier: Apache-2.0
// The colour of light of one wavelength, as the reference beam carries it.
#pragma once

#include "glass/white_balance.h"

// The spectrum of the reference beam: equal energy at every wavelength
// between these.
constexpr double kSpectrumFirst_nm = 380.0;
constexpr double kSpectrumLast_nm = 780.0;

// The colour matching functions at the wavelength, in linear sRGB, each
// channel scaled so that the mean over the spectrum above is (1, 1, 1): the
// colour of the white beam. Outside the sRGB gamut a channel is negative.
Rgb wavelength_colour(double wavelength_nm);

// The three scales.
Rgb wavelength_colour_scale();
