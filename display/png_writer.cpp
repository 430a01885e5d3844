// SPDX-License-Identifier: Apache-2.0
#include "display/png_writer.h"

#include <stb_image_write.h>

namespace {

void append_bytes(void* context, void* data, int size) {
    auto* bytes = static_cast<std::vector<unsigned char>*>(context);
    const auto* begin = static_cast<const unsigned char*>(data);
    bytes->insert(bytes->end(), begin, begin + size);
}

}  // namespace

std::vector<unsigned char> encode_png_rgb(int width, int height, const unsigned char* rgb) {
    std::vector<unsigned char> bytes;
    if (stbi_write_png_to_func(append_bytes, &bytes, width, height, 3, rgb, width * 3) == 0) {
        bytes.clear();
    }
    return bytes;
}
