// SPDX-License-Identifier: Apache-2.0
// The 24-byte photon keeps what the photon map needs: its position exactly as
// a float, its power to within one step of its 7-bit mantissas and right on
// average, and its two directions to within a hundredth of a degree.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "caustics/stored_photon.h"
#include "glass/angle.h"

namespace {

constexpr Vec3 kUp{0, 0, 1};

TEST(StoredPhoton, PositionAsItsFloats) {
    const Vec3 p{0.1, -2.5e3, 1.0 / 3.0};
    const Vec3 back = photon_position(store_photon(p, {1, 1, 1}, kUp, kUp));
    EXPECT_EQ(back.x, static_cast<double>(static_cast<float>(p.x)));
    EXPECT_EQ(back.y, static_cast<double>(static_cast<float>(p.y)));
    EXPECT_EQ(back.z, static_cast<double>(static_cast<float>(p.z)));
}

// Each channel within one mantissa step: the largest channel over 64.
TEST(StoredPhoton, PowerWithinOneStep) {
    const Rgb cases[] = {
        {1.0, 1.0, 1.0},
        {0.25, 0.5, 0.125},
        {3.0e-7, 1.0e-9, 0.0},  // a dim photon of a large run
        {-0.02, 0.7, 0.3},      // a wavelength outside the gamut
        {1.0e-30, 2.0e-30, 4.0e-30},
        {5.0e20, 1.0e20, 7.0e20},
        {127.0 / 128.0, 1.0, 0.999999},  // where the exponent turns over
    };
    for (const Rgb& power : cases) {
        const Rgb back = photon_power(store_photon({0.3, 0.2, 0.1}, power, kUp, kUp));
        const double step =
            std::max({std::fabs(power.r), std::fabs(power.g), std::fabs(power.b)}) / 64.0;
        EXPECT_NEAR(back.r, power.r, step) << power.r;
        EXPECT_NEAR(back.g, power.g, step) << power.g;
        EXPECT_NEAR(back.b, power.b, step) << power.b;
        EXPECT_FALSE(back.r * power.r < 0.0 || back.g * power.g < 0.0 || back.b * power.b < 0.0)
            << "a channel changed sign";
    }
}

TEST(StoredPhoton, NoPowerStaysNone) {
    for (const Rgb& power :
         {Rgb{0, 0, 0}, Rgb{1e-300, 0, 0}, Rgb{NAN, 1, 1}, Rgb{1, NAN, 1}, Rgb{1, 1, -INFINITY}}) {
        const Rgb back = photon_power(store_photon({1, 2, 3}, power, kUp, kUp));
        EXPECT_EQ(back.r, 0.0);
        EXPECT_EQ(back.g, 0.0);
        EXPECT_EQ(back.b, 0.0);
    }
}

// Photons of one power, as a point light through clear glass sends them,
// must not all be rounded the same way. 1 + 1/128 lies half-way between two
// mantissas: rounding to the nearest would be off by 0.8 % on every photon.
// The draws come from the position: photons spread through space, and
// photons on a table (one coordinate the same for all), crowded into a
// focus a thousandth across, where positions differ in their last bits.
TEST(StoredPhoton, PowerRightOnAverage) {
    const Rgb power{1.0 + 1.0 / 128.0, 0.3, 1.0e-3};
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    const struct {
        const char* name;
        Vec3 centre;
        Vec3 spread;
    } placements[] = {
        {"in space", {0, 0, 0}, {1, 1, 1}},
        {"on a table at z = 0", {0.3, -0.2, 0}, {0.5, 0.5, 0}},
        {"in a focus on a table at y = 0.25", {0.1, 0.25, 0.4}, {1e-3, 0, 1e-3}},
    };
    constexpr int kPhotons = 20000;
    for (const auto& placement : placements) {
        std::mt19937_64 rng(5);
        Rgb sum{0, 0, 0};
        for (int i = 0; i < kPhotons; ++i) {
            const Vec3 p = {placement.centre.x + placement.spread.x * unit(rng),
                            placement.centre.y + placement.spread.y * unit(rng),
                            placement.centre.z + placement.spread.z * unit(rng)};
            const Rgb back = photon_power(store_photon(p, power, kUp, kUp));
            sum.r += back.r;
            sum.g += back.g;
            sum.b += back.b;
        }
        // A step is 1/64 of red; the mean of 20000 dithered roundings is
        // within a few 1/64 / sqrt(12 * 20000) of the truth.
        const double tolerance = 4.0 * (power.r / 64.0) / std::sqrt(12.0 * kPhotons);
        EXPECT_NEAR(sum.r / kPhotons, power.r, tolerance) << placement.name;
        EXPECT_NEAR(sum.g / kPhotons, power.g, tolerance) << placement.name;
        EXPECT_NEAR(sum.b / kPhotons, power.b, tolerance) << placement.name;
    }
}

double angle_between(Vec3 a, Vec3 b) {
    return std::atan2(length(cross(a, b)), dot(a, b));
}

TEST(StoredPhoton, DirectionsWithinAHundredthOfADegree) {
    std::vector<Vec3> directions = {{1, 0, 0},  {-1, 0, 0},        {0, 1, 0},
                                    {0, -1, 0}, {0, 0, 1},         {0, 0, -1},
                                    {1, 1, 0},  {-1, 1e-9, -1e-9}, {0.3, -0.2, -0.93}};
    std::mt19937_64 rng(11);
    std::normal_distribution<double> normal;
    for (int i = 0; i < 10000; ++i) {
        directions.push_back({normal(rng), normal(rng), normal(rng)});
    }
    double worst = 0.0;
    for (const Vec3& d : directions) {
        const Vec3 unit = normalize(d);
        // The opposite one in the other slot, so that both are read.
        const StoredPhoton photon = store_photon({0, 0, 0}, {1, 1, 1}, unit, -unit);
        worst = std::max({worst, angle_between(photon_normal(photon), unit),
                          angle_between(photon_incoming(photon), -unit)});
    }
    EXPECT_LT(worst, radians(0.01));
}

}  // namespace
