// SPDX-License-Identifier: Apache-2.0
// A picture's PNG file, in memory: both scenes' pictures are written by it.
#pragma once

#include <vector>

#include "display/picture.h"

// The picture as the bytes of a PNG file; empty when it cannot be made.
std::vector<unsigned char> encode_png(const Picture& picture);
