// SPDX-License-Identifier: Apache-2.0
// A render as the PNG file holds it: radiance exposed, tone-mapped and
// encoded as 8-bit sRGB.
#pragma once

#include <vector>

#include "display/picture.h"
#include "glass/white_balance.h"

// The bright end of the lit pixels: the luminance below which 99 % of them
// lie. 0 for a black picture.
double bright_luminance(const std::vector<Rgb>& radiance);

// The exposure that puts the bright end at a soft highlight: brighter
// caustics turn towards white instead of being cut off. 1 for a black
// picture.
double picture_exposure(const std::vector<Rgb>& radiance);

// The light of the dim room around the scene (CameraView::room) at an
// exposure: a faint grey, so that the glass and the table show where no
// light of the scene reaches.
double room_light(double exposure);

// Each channel, exposed, through the curve 1 - exp(-x), then sRGB-encoded.
Picture tone_map(const std::vector<Rgb>& radiance, int width, int height, double exposure);

// The dark gap between two pictures set side by side, in pixels.
constexpr int kSideBySideGap = 4;

// Two pictures of one height side by side, the gap between.
Picture side_by_side(const Picture& left, const Picture& right);
