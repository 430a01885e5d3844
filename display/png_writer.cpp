// SPDX-License-Identifier: Apache-2.0
#include "display/png_writer.h"

#include <stb_image_write.h>

namespace {

// Encodes a picture as PNG in memory: stb hands its output to append_bytes, which adds each piece
// to the vector passed as context.
void append_bytes(void* context, void* data, int size) {
    auto* bytes = static_cast<std::vector<unsigned char>*>(context);
    const auto* begin = static_cast<const unsigned char*>(data);
    bytes->insert(bytes->end(), begin, begin + size);
}

}  // namespace

std::vector<unsigned char> encode_png(const Picture& picture) {
    std::vector<unsigned char> bytes;
    if (stbi_write_png_to_func(append_bytes, &bytes, picture.width, picture.height, 3,
                               picture.rgb.data(), picture.width * 3) == 0) {
        // Drops pieces already appended, so failure always reads as empty.
        bytes.clear();
    }
    return bytes;
}
