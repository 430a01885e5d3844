// SPDX-License-Identifier: Apache-2.0
// Coloured glass: each passage through its surface tints the light by its
// base colour, and inside it the volume takes e^(-k d) of each channel over
// the distance d, by Beer-Lambert. The shader still sees white photons and
// splits them, so the fan lands where it does under clear glass.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "caustics/portable_exp.h"
#include "tests/caustics/pass_fixture.h"
#include "tests/caustics/prism_fixture.h"

namespace {

struct Tint {
    const char* name;
    Rgb base_colour;
    Rgb attenuation_colour;  // left after attenuation_distance
    double attenuation_distance;
};

const Tint kTints[] = {
    {"blue glass", {0.1, 0.3, 1.0}, {1, 1, 1}, HUGE_VAL},
    {"ruby", {1, 1, 1}, {0.9, 0.1, 0.15}, 0.05},
    {"emerald", {1, 1, 1}, {0.2, 0.8, 0.4}, 0.2},
    {"pale blue glass, amber volume", {0.8, 0.9, 1.0}, {1.0, 0.6, 0.1}, 0.1},
};

void colour_glass(Scene* scene, uint32_t material, const Tint& tint) {
    Material& m = scene->materials[material];
    m.base_colour = tint.base_colour;
    const auto k = [&](double c) { return -std::log(c) / tint.attenuation_distance; };
    m.attenuation = {k(tint.attenuation_colour.r), k(tint.attenuation_colour.g),
                     k(tint.attenuation_colour.b)};
}

Rgb total_power(const PhotonPassResult& result) {
    Rgb sum{0, 0, 0};
    for (const StoredPhoton& photon : result.photons) {
        sum += photon_power(photon);
    }
    return sum;
}

// Straight down through the slab's 0.1 of glass (z from 0.3 to 0.2) and its
// two faces: tinted twice, and c^(0.1 / D) of the volume's colour c left.
TEST(ColouredGlass, SlabLetsThroughWhatBeerLambertSays) {
    constexpr double kThickness = 0.1;
    for (const bool spectral : {false, true}) {
        const Scene clear = clear_slab_scene(directional_light({0, 0, -1}, 100.0));
        PassCase settings = settings_for(clear, clear_glass(), 200000);
        settings.pass.spectral = spectral;
        const PhotonPassResult untinted = run_pass(clear, settings);
        const Rgb white = total_power(untinted);
        ASSERT_GT(untinted.photons.size(), 10000u);
        for (const Tint& tint : kTints) {
            SCOPED_TRACE(std::string(tint.name) + (spectral ? ", spectral" : ""));
            Scene scene = clear;
            colour_glass(&scene, 1, tint);
            const PhotonPassResult result = run_pass(scene, settings);
            ASSERT_EQ(result.photons.size(), untinted.photons.size());
            const Rgb got = total_power(result);
            const auto expected = [&](double base, double colour) {
                return base * base * std::pow(colour, kThickness / tint.attenuation_distance);
            };
            const Rgb want = {expected(tint.base_colour.r, tint.attenuation_colour.r),
                              expected(tint.base_colour.g, tint.attenuation_colour.g),
                              expected(tint.base_colour.b, tint.attenuation_colour.b)};
            // Each photon's power is stored to about 1/256 of its largest
            // channel; over the many photons the roundings all but cancel.
            EXPECT_NEAR(got.r / white.r, want.r, 2e-3 * largest(want)) << want.r;
            EXPECT_NEAR(got.g / white.g, want.g, 2e-3 * largest(want)) << want.g;
            EXPECT_NEAR(got.b / white.b, want.b, 2e-3 * largest(want)) << want.b;
            if (!spectral) {
                // The caustic's mean colour, brightest channel 1, for the
                // table in the documents.
                const Rgb mean = got * (1.0 / largest(got));
                const Rgb beer = want * (1.0 / largest(want));
                std::printf("%-30s measured (%.3f, %.3f, %.3f)  Beer-Lambert (%.3f, %.3f, %.3f)\n",
                            tint.name, mean.r, mean.g, mean.b, beer.r, beer.g, beer.b);
            }
        }
    }
}

// Under blue glass and in a ruby, the prism's photons land one by one where
// they do under clear glass: the shader split them as white, and the fan is
// whole. Only their power changed, towards the glass's hue.
TEST(ColouredGlass, PrismFanLandsAsUnderClearGlass) {
    const PrismScene prism;
    const Scene clear = prism_on_table(prism);
    const irisfan_params glass = {1.50f, 1.56f, 0, 0, 0};
    const PassCase settings = settings_for(clear, glass, 40000);
    const PhotonPassResult untinted = run_pass(clear, settings);
    ASSERT_GT(untinted.photons.size(), 20000u);
    for (const Tint& tint : {kTints[0], kTints[1]}) {
        SCOPED_TRACE(tint.name);
        Scene scene = clear;
        colour_glass(&scene, 1, tint);
        const PhotonPassResult result = run_pass(scene, settings);
        ASSERT_EQ(result.photons.size(), untinted.photons.size());
        for (size_t k = 0; k < result.photons.size(); ++k) {
            const Vec3 a = photon_position(result.photons[k]);
            const Vec3 b = photon_position(untinted.photons[k]);
            ASSERT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z) << k;
        }
        // Only their power changed, towards the glass's hue.
        const Rgb mean = total_power(result);
        if (tint.base_colour.b == 1.0 && tint.base_colour.r < 0.5) {
            EXPECT_GT(mean.b, 3.0 * mean.g);
            EXPECT_GT(mean.g, 2.0 * mean.r);
        } else {
            EXPECT_GT(mean.r, 5.0 * mean.g);
            EXPECT_GT(mean.r, 5.0 * mean.b);
        }
    }
}

TEST(PortableExp, ExpAndLogAgreeWithTheLibrary) {
    for (const double x : {0.0, -1e-12, -0.1, -0.5, -1.0, -2.302585092994046, -10.0, -100.0, -700.0,
                           -740.0, 0.5, 3.0, 700.0}) {
        const double want = std::exp(x);
        EXPECT_LE(std::fabs(portable_exp(x) - want), 4e-16 * want) << x;
    }
    for (const double x :
         {1.0, 0.9, 0.5, 0.15, 0.1, 1e-3, 1e-300, 5e-324, 0.7071, 1.4142, 2.0, 10.0, 1e300}) {
        EXPECT_LE(std::fabs(portable_log(x) - std::log(x)), 4e-16 * std::fabs(std::log(x)) + 1e-300)
            << x;
    }
    EXPECT_EQ(portable_log(1.0), 0.0);
    EXPECT_EQ(portable_exp(0.0), 1.0);
    EXPECT_EQ(portable_exp(-800.0), 0.0);
    EXPECT_EQ(portable_exp(-HUGE_VAL), 0.0);
}

}  // namespace
