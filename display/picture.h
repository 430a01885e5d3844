// SPDX-License-Identifier: Apache-2.0
// A picture as the programs show it: 8-bit sRGB, whichever scene drew it.
#pragma once

#include <vector>

struct Picture {
    int width;
    int height;
    std::vector<unsigned char> rgb;  // row by row from the top, three bytes a pixel
};
