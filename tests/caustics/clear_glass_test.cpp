// SPDX-License-Identifier: Apache-2.0
// Glass of index 1 with no dispersion changes nothing, so the caustic under
// it must be the light that falls through it: the irradiance I cos(theta) /
// r^2 of a point light, E cos(theta) of a directional one, within the noise
// that the number of photons in each patch of the table predicts.
#include <gtest/gtest.h>

#include <cmath>

#include "glass/angle.h"
#include "tests/caustics/pass_fixture.h"

namespace {

struct Case {
    const char* name;
    Light light;
    bool spectral;
    // The patch of the table that sees the light only through the glass.
    double x0, x1, y0, y1;
};

TEST(ClearGlass, CausticIsTheLightThatFallsThrough) {
    const double tilt = radians(30.0);
    const Case cases[] = {
        {"point light", point_light({0, 0, 1}, 20.0), false, -0.36, 0.36, -0.36, 0.36},
        {"point light, spectral", point_light({0, 0, 1}, 20.0), true, -0.36, 0.36, -0.36, 0.36},
        // Tilted along x: the top face's shadow moves 0.3 tan(30), the bottom
        // face's 0.2 tan(30).
        {"directional light", directional_light({std::sin(tilt), 0, -std::cos(tilt)}, 500.0), false,
         -0.1, 0.4, -0.28, 0.28},
    };
    constexpr int kBins = 6;
    constexpr uint64_t kPhotons = 600000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Scene scene = clear_slab_scene(c.light);
        PassCase settings = settings_for(scene, clear_glass(), kPhotons);
        settings.pass.spectral = c.spectral;
        settings.glass.dispersions.assign(scene.materials.size(), gltf_dispersion(1.0, 0.0));
        const PhotonPassResult result = run_pass(scene, settings);
        ASSERT_EQ(outcome_total(result), kPhotons);

        // Power and photon count per patch.
        double power[kBins][kBins][3] = {};
        double squares[kBins][kBins][3] = {};
        int count[kBins][kBins] = {};
        const double wx = (c.x1 - c.x0) / kBins, wy = (c.y1 - c.y0) / kBins;
        for (const StoredPhoton& photon : result.photons) {
            const Vec3 p = photon_position(photon);
            const int i = static_cast<int>(std::floor((p.x - c.x0) / wx));
            const int j = static_cast<int>(std::floor((p.y - c.y0) / wy));
            if (i < 0 || i >= kBins || j < 0 || j >= kBins) {
                continue;
            }
            const Rgb e = photon_power(photon);
            const double channels[3] = {e.r, e.g, e.b};
            for (int k = 0; k < 3; ++k) {
                power[i][j][k] += channels[k];
                squares[i][j][k] += channels[k] * channels[k];
            }
            ++count[i][j];
        }
        double total[3] = {}, total_squares[3] = {}, total_expected = 0.0;
        for (int i = 0; i < kBins; ++i) {
            for (int j = 0; j < kBins; ++j) {
                // The patch's mean irradiance, by the midpoint rule on a fine grid.
                double expected = 0.0;
                constexpr int kSub = 16;
                for (int a = 0; a < kSub; ++a) {
                    for (int b = 0; b < kSub; ++b) {
                        expected += table_irradiance(c.light, c.x0 + wx * (i + (a + 0.5) / kSub),
                                                     c.y0 + wy * (j + (b + 0.5) / kSub));
                    }
                }
                expected /= kSub * kSub;
                total_expected += expected;
                // The photons arrive as a Poisson process, each with its
                // own power, so the sum of the powers has the variance of
                // the sum of their squares.
                ASSERT_GT(count[i][j], 1000);
                for (int k = 0; k < 3; ++k) {
                    const double noise = std::sqrt(squares[i][j][k]) / (wx * wy);
                    EXPECT_NEAR(power[i][j][k] / (wx * wy), expected, 4.0 * noise)
                        << "patch " << i << ", " << j << ", channel " << k;
                    total[k] += power[i][j][k] / (wx * wy);
                    total_squares[k] += squares[i][j][k] / (wx * wy * wx * wy);
                }
            }
        }
        // All the patches together, a far smaller noise: a share of the
        // light's power off by a percent shows here.
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(total[k], total_expected, 4.0 * std::sqrt(total_squares[k]))
                << "channel " << k;
        }
    }
}

}  // namespace

// Each photon's light is chosen with a chance in proportion to the power it
// sends at the glass, so a pass of two lights of unequal power stores what
// a pass of each alone stores, added: the photons' power over the whole
// table, within the noise of the three passes.
TEST(ClearGlass, TwoLightsStoreWhatEachStoresAlone) {
    const Light lights[2] = {point_light({0.2, 0, 1}, 10.0),
                             spot_light({-0.4, 0.2, 1.2}, {0.4, -0.2, -0.95}, 60.0, 0.4, 0.6)};
    struct Stored {
        double power = 0.0, squares = 0.0;
    };
    const auto stored = [](const Scene& scene) {
        Stored sum;
        for (const StoredPhoton& photon :
             run_pass(scene, settings_for(scene, clear_glass(), 300000)).photons) {
            const double g = photon_power(photon).g;
            sum.power += g;
            sum.squares += g * g;
        }
        return sum;
    };
    Scene both = clear_slab_scene(lights[0]);
    both.lights.push_back(lights[1]);
    const Stored together = stored(both);
    const Stored first = stored(clear_slab_scene(lights[0]));
    const Stored second = stored(clear_slab_scene(lights[1]));
    // The two lights' shares differ: a pass that left the chance out would
    // store each light's power times its share.
    EXPECT_GT(second.power, 1.5 * first.power);
    EXPECT_NEAR(together.power, first.power + second.power,
                4.0 * std::sqrt(together.squares + first.squares + second.squares));
    EXPECT_LT(4.0 * std::sqrt(together.squares + first.squares + second.squares),
              0.02 * together.power);
}
