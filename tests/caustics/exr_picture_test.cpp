// SPDX-License-Identifier: Apache-2.0
// The EXR writer, read back by the reader compiled with it: each pixel the
// linear value it was given, to a half float's rounding, in its place and
// channel.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "caustics/exr_picture.h"
#include "tests/support/exr_reading.h"

namespace {

// The picture an EXR file holds, as floats.
LinearPicture read_exr(const std::vector<unsigned char>& bytes) {
    LinearPicture picture{0, 0, {}};
    std::string error;
    EXPECT_TRUE(read_exr(bytes, &picture, &error)) << error;
    return picture;
}

// Round to nearest gives a half float within 2^-11 of a normal value, and
// within half of 2^-24 of one below 2^-14.
void expect_half_of(double read, double given) {
    EXPECT_LE(std::fabs(read - given), std::ldexp(std::fabs(given), -11) + std::ldexp(1.0, -25))
        << given;
}

TEST(ExrPicture, EachPixelReadsBackAsTheLinearValueGiven) {
    // Three columns, two rows; no two channels alike, so that a channel or a
    // row out of place shows. Values above 1 stay (no tone curve), as do the
    // dim ones of a caustic's edge.
    const LinearPicture given{3,
                              2,
                              {{0.0, 0.25, 1.0},
                               {1.5, 3.0e-3, 17.75},
                               {6.0e4, 1.0e-6, 0.333},
                               {0.1, 0.2, 0.3},
                               {2.0, 4.0, 8.0},
                               {1.0e-4, 5.0e-5, 123.456}}};
    const std::vector<unsigned char> bytes = exr_bytes(given);
    ASSERT_FALSE(bytes.empty());
    const LinearPicture read = read_exr(bytes);
    ASSERT_EQ(read.width, 3);
    ASSERT_EQ(read.height, 2);
    for (size_t k = 0; k < given.radiance.size(); ++k) {
        SCOPED_TRACE(k);
        expect_half_of(read.radiance[k].r, given.radiance[k].r);
        expect_half_of(read.radiance[k].g, given.radiance[k].g);
        expect_half_of(read.radiance[k].b, given.radiance[k].b);
    }
    // Values a half float holds exactly come back exactly.
    EXPECT_EQ(read.radiance[3 + 1].b, 8.0);
    EXPECT_EQ(read.radiance[1].r, 1.5);
}

TEST(ExrPicture, SideBySideLeavesABlackGap) {
    const LinearPicture left{1, 2, {{1, 1, 1}, {2, 2, 2}}};
    const LinearPicture right{1, 2, {{3, 3, 3}, {4, 4, 4}}};
    const LinearPicture both = side_by_side(left, right);
    ASSERT_EQ(both.width, 6);
    ASSERT_EQ(both.height, 2);
    const double reds[] = {1, 0, 0, 0, 0, 3, 2, 0, 0, 0, 0, 4};
    for (size_t k = 0; k < 12; ++k) {
        EXPECT_EQ(both.radiance[k].r, reds[k]) << k;
    }
}

}  // namespace
