// SPDX-License-Identifier: Apache-2.0
#include "tests/support/exr_reading.h"

#include <tinyexr.h>
#include <cstdlib>

// A failed read leaves *picture as it was; a successful one leaves *error alone.
bool read_exr(const std::vector<unsigned char>& bytes, LinearPicture* picture, std::string* error) {
    float* rgba = nullptr;
    int width = 0, height = 0;
    const char* message = nullptr;
    if (LoadEXRFromMemory(&rgba, &width, &height, bytes.data(), bytes.size(), &message) != 0) {
        *error = message != nullptr ? message : "unreadable";
        // Freed only now, since *error has just copied the text.
        FreeEXRErrorMessage(message);
        return false;
    }
    *picture = {width, height, {}};
    // Four floats a pixel, the fourth dropped: pixel 2 takes rgba[8] to rgba[10].
    for (int k = 0; k < width * height; ++k) {
        picture->radiance.push_back({rgba[4 * k], rgba[4 * k + 1], rgba[4 * k + 2]});
    }
    // The reader allocates with malloc, hence free and not delete[].
    std::free(rgba);
    return true;
}
