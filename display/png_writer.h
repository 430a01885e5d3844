// SPDX-License-Identifier: Apache-2.0
// A picture's PNG file, in memory: both scenes' pictures are written by it.
#pragma once

#include <vector>

// The PNG of `width` x `height` pixels of 8-bit sRGB, three bytes a pixel,
// row by row from the top; empty when it cannot be made.
std::vector<unsigned char> encode_png_rgb(int width, int height, const unsigned char* rgb);
