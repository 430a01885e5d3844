// SPDX-License-Identifier: Apache-2.0
#include "programs/picture_label.h"

#include <algorithm>
#include <cstddef>

#include "display/text.h"

namespace {

// The text at scale 2 at 540 rows, and up with the picture to 4; the room
// about it, in units of the scale.
int text_scale(int height) {
    return std::clamp(height / 270, 1, 4);
}
constexpr int kPad = 3;
constexpr unsigned char kText = 200;
constexpr unsigned char kBox = 24;

}  // namespace

void label_picture(Picture* picture, const std::string& label) {
    const int s = text_scale(picture->height);
    const int right = std::min(picture->width, text_width(label, s) + 2 * kPad * s);
    const int bottom = std::min(picture->height, (kTextRows + 2 * kPad) * s);
    for (int y = 0; y < bottom; ++y) {
        std::fill_n(picture->rgb.begin() + (static_cast<ptrdiff_t>(y) * picture->width) * 3,
                    right * 3, kBox);
    }
    const unsigned char colour[3] = {kText, kText, kText};
    draw_text(picture, kPad * s, kPad * s, label, s, colour);
}
