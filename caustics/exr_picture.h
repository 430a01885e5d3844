// SPDX-License-Identifier: Apache-2.0
// A render as an EXR file holds it: linear, scene-referred RGB, before any
// exposure or tone curve, as half floats, which compositors take as they
// come.
#pragma once

#include <vector>

#include "glass/white_balance.h"

// Radiance per pixel, row by row, top row first, as the camera pass gives it.
struct LinearPicture {
    int width;
    int height;
    std::vector<Rgb> radiance;
};

// Two pictures of one height side by side, a black gap between, as the PNG
// sets them.
LinearPicture side_by_side(const LinearPicture& left, const LinearPicture& right);

// The picture as the bytes of an EXR file (channels R, G and B as half
// floats, zip-compressed); empty when it cannot be encoded.
std::vector<unsigned char> exr_bytes(const LinearPicture& picture);
