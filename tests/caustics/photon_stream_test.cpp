// SPDX-License-Identifier: Apache-2.0
// The photon stream's draws as both hosts make them: the conversion of a
// draw's 53 bits to a double gives the cast's bits, and a skipped draw leaves
// the stream where a made one would.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "standin/photon_stream.h"

namespace {

uint64_t bits_of(double x) {
    uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

// Every width a draw's bits can have, each half at its ends.
TEST(PhotonStream, ExactDoubleIsTheCast) {
    std::vector<uint64_t> values = {0,
                                    1,
                                    0x7fffffffull,
                                    0x80000000ull,
                                    0xffffffffull,
                                    0x100000000ull,
                                    0x1ffffffffull,
                                    0x7fffffff80000000ull >> 11,
                                    (uint64_t{1} << 52),
                                    (uint64_t{1} << 53) - 1};
    std::mt19937_64 random(3);
    for (int i = 0; i < 10000; ++i) {
        values.push_back(random() >> (11 + i % 40));
    }
    for (const uint64_t x : values) {
        EXPECT_EQ(bits_of(exact_double(x)), bits_of(static_cast<double>(x))) << x;
    }
}

TEST(PhotonStream, SkippedDrawLeavesTheStreamWhereAMadeOneWould) {
    uint64_t made = photon_stream(7, 12345);
    uint64_t skipped = made;
    const double first = next_draw(&made);
    skip_draw(&skipped);
    EXPECT_EQ(made, skipped);
    EXPECT_EQ(next_draw(&made), next_draw(&skipped));
    EXPECT_GE(first, 0.0);
    EXPECT_LT(first, 1.0);
}

}  // namespace
