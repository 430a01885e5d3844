// SPDX-License-Identifier: Apache-2.0
#include "caustics/srgb_picture.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "glass/srgb.h"

namespace {

// The bright end comes out at 1 - exp(-1.5), about 78 % of full scale.
constexpr double kBrightEnd = 1.5;
// A rank among the lit pixels, not a share of the greatest luminance, so a few extreme pixels do
// not set the exposure.
constexpr double kBrightShare = 0.99;
// The room's light, exposed: 1 - exp(-0.08), about 8 % of full scale.
constexpr double kRoomLight = 0.08;

// Relative luminance of linear sRGB.
double luminance(const Rgb& c) {
    return 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b;
}

// Expects a value from 0 to 1, which tone_map's curve gives.
unsigned char to_byte(double linear) {
    return static_cast<unsigned char>(std::lround(srgb_encode(linear) * 255.0));
}

}  // namespace

double bright_luminance(const std::vector<Rgb>& radiance) {
    std::vector<double> lit;
    for (const Rgb& c : radiance) {
        const double y = luminance(c);
        // Black pixels stay out of the ranking, or a mostly dark picture would pull the bright end
        // down to 0.
        if (y > 0.0) {
            lit.push_back(y);
        }
    }
    if (lit.empty()) {
        return 0.0;
    }
    // With 1000 lit pixels, 0.99 * 999 = 989.01 gives k = 989, leaving ten ranked above it.
    const size_t k = static_cast<size_t>(kBrightShare * static_cast<double>(lit.size() - 1));
    // Only the element at k has to be in its sorted place, so a full sort is not needed.
    std::nth_element(lit.begin(), lit.begin() + static_cast<ptrdiff_t>(k), lit.end());
    return lit[k];
}

double picture_exposure(const std::vector<Rgb>& radiance) {
    const double bright = bright_luminance(radiance);
    return bright > 0.0 ? kBrightEnd / bright : 1.0;
}

double room_light(double exposure) {
    // Dividing by the exposure cancels tone_map's multiplication, so the room looks equally dim at
    // any exposure.
    return kRoomLight / exposure;
}

Picture tone_map(const std::vector<Rgb>& radiance, int width, int height, double exposure) {
    Picture picture{width, height, std::vector<unsigned char>(radiance.size() * 3)};
    for (size_t k = 0; k < radiance.size(); ++k) {
        const double channels[3] = {radiance[k].r, radiance[k].g, radiance[k].b};
        for (int c = 0; c < 3; ++c) {
            // A colour outside the gamut can have a negative channel, which would come out of the
            // curve below 0.
            const double exposed = std::max(0.0, channels[c] * exposure);
            picture.rgb[3 * k + static_cast<size_t>(c)] = to_byte(1.0 - std::exp(-exposed));
        }
    }
    return picture;
}

Picture side_by_side(const Picture& left, const Picture& right) {
    const int width = left.width + kSideBySideGap + right.width;
    // The zero fill is what makes the gap black: the copies below skip those columns.
    Picture both{width, left.height,
                 std::vector<unsigned char>(static_cast<size_t>(width) * left.height * 3, 0)};
    // Both pictures are read over the left one's rows, so their heights must agree.
    for (int y = 0; y < left.height; ++y) {
        const auto row = [y](const Picture& p) {
            return p.rgb.begin() + static_cast<ptrdiff_t>(y) * p.width * 3;
        };
        auto out = both.rgb.begin() + static_cast<ptrdiff_t>(y) * width * 3;
        std::copy(row(left), row(left) + left.width * 3, out);
        std::copy(row(right), row(right) + right.width * 3,
                  out + (left.width + kSideBySideGap) * 3);
    }
    return both;
}
