// SPDX-License-Identifier: Apache-2.0
#include "display/text.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <stb_easy_font.h>

namespace {

// The font's vertices: x, y, z as floats and four colour bytes; four a quad.
struct FontVertex {
    float x;
    float y;
    float z;
    unsigned char colour[4];
};
static_assert(sizeof(FontVertex) == 16);

}  // namespace

int text_width(const std::string& text, int scale) {
    std::string copy = text;
    return stb_easy_font_width(copy.data()) * scale;
}

void draw_text(Picture* picture, int x, int y, const std::string& text, int scale,
               const unsigned char colour[3]) {
    std::string copy = text;
    // The font's own estimate is about 270 bytes a character.
    std::vector<FontVertex> vertices(copy.size() * 32 + 4);
    const int quads = stb_easy_font_print(0.0f, 0.0f, copy.data(), nullptr, vertices.data(),
                                          static_cast<int>(vertices.size() * sizeof(FontVertex)));
    for (int q = 0; q < quads; ++q) {
        // Each quad is an upright rectangle: its first and third corners.
        const FontVertex& a = vertices[static_cast<size_t>(q) * 4];
        const FontVertex& c = vertices[static_cast<size_t>(q) * 4 + 2];
        const int x0 = std::max(0, x + static_cast<int>(std::lround(std::min(a.x, c.x) * scale)));
        const int x1 =
            std::min(picture->width, x + static_cast<int>(std::lround(std::max(a.x, c.x) * scale)));
        const int y0 = std::max(0, y + static_cast<int>(std::lround(std::min(a.y, c.y) * scale)));
        const int y1 = std::min(picture->height,
                                y + static_cast<int>(std::lround(std::max(a.y, c.y) * scale)));
        for (int py = y0; py < y1; ++py) {
            for (int px = x0; px < x1; ++px) {
                unsigned char* pixel =
                    &picture->rgb[(static_cast<size_t>(py) * picture->width + px) * 3];
                pixel[0] = colour[0];
                pixel[1] = colour[1];
                pixel[2] = colour[2];
            }
        }
    }
}
