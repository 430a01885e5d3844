// SPDX-License-Identifier: Apache-2.0
// The picture's lines: one sample a pixel column (a row, when steep), each
// scaled by the length of line its step covers, so that a line holds the same
// energy per pixel of length whatever its slope.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "glass/angle.h"
#include "prism/raster.h"

namespace {

constexpr int kImageSize = 512;
constexpr double kLineLength = 400.0;

// Lines of one length through a point off the pixel centres, at slopes on
// and between the axes and the diagonals, drawn in both directions.
TEST(PictureRaster, ALineHoldsTheSameEnergyPerLengthAtAnySlope) {
    const double angles_deg[] = {0.0,  30.0, 45.0, 60.0,  90.0,  7.3,
                                 17.9, 52.6, 71.1, 128.4, 203.7, -33.3};
    const float weight = 0.75f;
    const Color energy = {0.5f, 1.0f, 2.0f, 0.0f};
    const double per_length = 0.75 * (0.5 + 1.0 + 2.0);
    for (double angle_deg : angles_deg) {
        SCOPED_TRACE(testing::Message() << angle_deg << " deg");
        const double angle = radians(angle_deg);
        const Vec2 half = {std::cos(angle) * kLineLength / 2.0,
                           std::sin(angle) * kLineLength / 2.0};
        const Vec2 centre = {256.3, 255.8};
        const DrawnPath line = {2, {centre - half, centre + half}, {energy}};

        LinearImage image{kImageSize, kImageSize,
                          std::vector<float>(static_cast<size_t>(kImageSize) * kImageSize * 3)};
        draw_paths(&image, {line}, weight, 0, kImageSize);
        double held = 0.0;
        for (float value : image.rgb) {
            held += static_cast<double>(value);
        }
        // The samples cover the line's run along its major axis to within one
        // step, and a step stands for 1 / max(|cos|, |sin|) of length: the
        // line holds its length's energy to within one step's worth (here
        // under 0.4%; without the per-length scaling, 13% short at 30 deg
        // and 29% at 45 deg).
        const double step = 1.0 / std::max(std::fabs(std::cos(angle)), std::fabs(std::sin(angle)));
        EXPECT_NEAR(held / kLineLength, per_length, per_length * step / kLineLength);
    }
}

}  // namespace
