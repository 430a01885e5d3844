// SPDX-License-Identifier: Apache-2.0
#include "caustics/exr_picture.h"

#include <tinyexr.h>
#include <algorithm>
#include <cstdlib>

#include "caustics/srgb_picture.h"

// Joins two linear pictures into one, and encodes a picture as an EXR file in memory. The encoder
// splits the pixels into one plane per channel, describes them to tinyexr through an image and a
// header that point at local arrays, and copies the result out of the library's buffer before
// freeing it.
LinearPicture side_by_side(const LinearPicture& left, const LinearPicture& right) {
    const int width = left.width + kSideBySideGap + right.width;
    LinearPicture both{width, left.height,
                       std::vector<Rgb>(static_cast<size_t>(width) * left.height, Rgb{0, 0, 0})};
    // The left picture sets the row count, so the right one needs at least as many rows.
    for (int y = 0; y < left.height; ++y) {
        const auto row = [y](const LinearPicture& p) {
            return p.radiance.begin() + static_cast<ptrdiff_t>(y) * p.width;
        };
        auto out = both.radiance.begin() + static_cast<ptrdiff_t>(y) * width;
        std::copy(row(left), row(left) + left.width, out);
        std::copy(row(right), row(right) + right.width, out + left.width + kSideBySideGap);
    }
    return both;
}

std::vector<unsigned char> exr_bytes(const LinearPicture& picture) {
    // Channels in the order readers expect them, by name: B, G, R.
    const size_t pixels = picture.radiance.size();
    std::vector<float> planes[3];
    for (std::vector<float>& plane : planes) {
        plane.resize(pixels);
    }
    for (size_t k = 0; k < pixels; ++k) {
        planes[0][k] = static_cast<float>(picture.radiance[k].b);
        planes[1][k] = static_cast<float>(picture.radiance[k].g);
        planes[2][k] = static_cast<float>(picture.radiance[k].r);
    }
    // tinyexr takes each plane as bytes, whatever its sample type; the planes must outlive the
    // save.
    unsigned char* plane_pointers[3] = {reinterpret_cast<unsigned char*>(planes[0].data()),
                                        reinterpret_cast<unsigned char*>(planes[1].data()),
                                        reinterpret_cast<unsigned char*>(planes[2].data())};
    EXRImage image;
    InitEXRImage(&image);
    image.num_channels = 3;
    image.images = plane_pointers;
    image.width = picture.width;
    image.height = picture.height;

    // Zeroed, so that each one-letter name ends in a null.
    EXRChannelInfo channels[3] = {};
    channels[0].name[0] = 'B';
    channels[1].name[0] = 'G';
    channels[2].name[0] = 'R';
    int given_types[3] = {TINYEXR_PIXELTYPE_FLOAT, TINYEXR_PIXELTYPE_FLOAT,
                          TINYEXR_PIXELTYPE_FLOAT};
    // tinyexr converts float to half on writing; the largest finite half is 65504.
    int written_types[3] = {TINYEXR_PIXELTYPE_HALF, TINYEXR_PIXELTYPE_HALF, TINYEXR_PIXELTYPE_HALF};
    EXRHeader header;
    InitEXRHeader(&header);
    header.num_channels = 3;
    // Borrowed from the stack: FreeEXRHeader would free these arrays, so it must not be called on
    // this header.
    header.channels = channels;
    header.pixel_types = given_types;
    header.requested_pixel_types = written_types;
    header.compression_type = TINYEXR_COMPRESSIONTYPE_ZIP;

    unsigned char* memory = nullptr;
    const char* error = nullptr;
    const size_t size = SaveEXRImageToMemory(&image, &header, &memory, &error);
    std::vector<unsigned char> bytes;
    // A failed save returns 0, which leaves bytes empty for the caller to test.
    if (size > 0 && memory != nullptr) {
        bytes.assign(memory, memory + size);
    }
    std::free(memory);
    if (error != nullptr) {
        FreeEXRErrorMessage(error);
    }
    return bytes;
}
