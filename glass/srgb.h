// SPDX-License-Identifier: Apache-2.0
// Linear sRGB and CIE XYZ, by the standard matrix of sRGB's D65 primaries,
// and sRGB's encoding of a linear value.
#pragma once

#include "glass/colour_matching.h"
#include "glass/white_balance.h"

Rgb linear_srgb_from_xyz(const Xyz& colour);
Xyz xyz_from_linear_srgb(const Rgb& colour);

// sRGB's encoding of a linear channel, clamped to 0 to 1 first.
double srgb_encode(double linear);
