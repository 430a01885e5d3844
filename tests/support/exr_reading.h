// SPDX-License-Identifier: Apache-2.0
// An EXR file read back as floats, by the reader compiled with the writer.
#pragma once

#include <string>
#include <vector>

#include "caustics/exr_picture.h"

// False, with the reader's message, when the bytes are no EXR it reads.
bool read_exr(const std::vector<unsigned char>& bytes, LinearPicture* picture, std::string* error);
