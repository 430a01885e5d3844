// SPDX-License-Identifier: Apache-2.0
// The host's own sine, cosine and tangent against the C library's, which
// rounds correctly or nearly so: within a few units in the last place over
// every quadrant and the arguments the host takes (angles of a turn, cones,
// fields of view).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "caustics/portable_trig.h"
#include "glass/angle.h"

namespace {

// Units in the last place of `expected` between the two, with a floor of
// one unit at 1 for values near zero, where a sine's relative error is
// meaningless.
double ulps_apart(double value, double expected) {
    const double unit = std::nextafter(std::fmax(std::fabs(expected), 0x1p-1), INFINITY) -
                        std::fmax(std::fabs(expected), 0x1p-1);
    return std::fabs(value - expected) / unit;
}

TEST(PortableTrig, AgreesWithTheCLibraryWithinAFewUnits) {
    std::mt19937_64 random(5);
    std::uniform_real_distribution<double> turn(-4.0 * kPi, 4.0 * kPi);
    double worst = 0.0;
    for (int i = 0; i < 200000; ++i) {
        const double x = i < 1000 ? i * (kPi / 500.0) : turn(random);
        worst = std::fmax(worst, ulps_apart(portable_sin(x), std::sin(x)));
        worst = std::fmax(worst, ulps_apart(portable_cos(x), std::cos(x)));
        // Off the poles, where a unit of x moves tan by many of its own.
        if (std::fabs(std::cos(x)) > 0.01) {
            EXPECT_LE(ulps_apart(portable_tan(x), std::tan(x)), 8.0) << x;
        }
    }
    EXPECT_LE(worst, 2.0);
    // Far out, the reduction by pi / 2 in two parts still holds.
    for (const double x : {1e3, 12345.678, 1e6}) {
        EXPECT_LE(ulps_apart(portable_sin(x), std::sin(x)), 4.0) << x;
        EXPECT_LE(ulps_apart(portable_cos(x), std::cos(x)), 4.0) << x;
    }
}

uint64_t bits_of(double x) {
    uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

// Both at once are the two calls' bits: the quadrants' edges, either side of
// them and of zero, a whole turn as emission takes it, and far out.
TEST(PortableTrig, SineAndCosineAtOnceAreTheTwoCalls) {
    std::vector<double> xs = {0.0, -0.0, 0x1p-1074, -0x1p-1074, 0x1p-1022, 1e-300, 1e6, -1e6};
    for (int k = -8; k <= 8; ++k) {
        const double edge = k * (kPi / 4.0);
        xs.insert(xs.end(),
                  {edge, std::nextafter(edge, -INFINITY), std::nextafter(edge, INFINITY)});
    }
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int i = 0; i < 10000; ++i) {
        xs.push_back(2.0 * kPi * unit(random));
    }
    for (const double x : xs) {
        const SineCosine both = portable_sin_cos(x);
        EXPECT_EQ(bits_of(both.sin), bits_of(portable_sin(x))) << x;
        EXPECT_EQ(bits_of(both.cos), bits_of(portable_cos(x))) << x;
    }
}

}  // namespace
