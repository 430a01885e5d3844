// SPDX-License-Identifier: Apache-2.0
// CIE 1976 L*a*b*: a colour's lightness and its two opponent axes, relative
// to a white, on scales meant to be nearly even to the eye.
#pragma once

#include "glass/colour_matching.h"
#include "glass/white_balance.h"

struct Lab {
    double l;  // lightness: 0 black, 100 the white
    double a;  // green (negative) to red
    double b;  // blue (negative) to yellow
};

// The colour's L*a*b* relative to the white's XYZ.
Lab lab_from_xyz(const Xyz& colour, const Xyz& white);

// A linear sRGB colour's L*a*b* under D65, the white being linear sRGB
// (1, 1, 1): so white is (100, 0, 0) and every grey has a* = b* = 0 exactly.
Lab lab_from_linear_srgb(const Rgb& colour);
