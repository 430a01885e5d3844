// SPDX-License-Identifier: Apache-2.0
// The glass of a glTF material: its index at each wavelength against figures
// worked out by hand from the formula, and its five parameters by the same fit
// and white balance as a catalogue glass.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "glass/catalogue.h"
#include "glass/dispersion.h"
#include "glass/glass_params.h"
#include "glass/hue_fit.h"
#include "tests/support/float_bits.h"

namespace {

TEST(GltfGlass, IndexFollowsTheFormulaAndStopsAtOne) {
    struct Case {
        double ior, dispersion, nm;
        double index;  // worked out by hand
    } cases[] = {
        // V_d 20: n = 1.5 + 0.025 (523655 / nm^2 - 1.5168).
        {1.5, 1.0, 400.0, 1.54390109375},                // 523655 / 160000 = 3.27284375
        {1.5, 1.0, 500.0, 1.5144455},                    // 523655 / 250000 = 2.09462
        {1.5, 1.0, 700.0, 1.5 - 0.025 * 0.44811632653},  // 523655 / 490000 = 1.06868367347
        // V_d 50: n = 2 + 0.02 (523655 / 90000 - 1.5168).
        {2.0, 0.4, 300.0, 2.0 + 0.02 * 4.30158888889},
        // No dispersion: n_d at every wavelength.
        {1.5, 0.0, 300.0, 1.5},
        {1.33, 0.0, 1000.0, 1.33},
        // V_d 0.5: 1.5 + (0.523655 - 1.5168) is below 1, so 1.
        {1.5, 40.0, 1000.0, 1.0},
        // n_d 1 bends nothing, whatever the dispersion.
        {1.0, 3.0, 400.0, 1.0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(refractive_index(gltf_dispersion(c.ior, c.dispersion), c.nm), c.index, 1e-11)
            << c.ior << " " << c.dispersion << " at " << c.nm << " nm";
    }
}

// The formula's constants stand for the d, F and C lines: n_d comes back at
// the d line, off by (n_d - 1) / V_d times 523655 / 587.5618^2 - 1.5168 (3.43e-5,
// 1.5168 being rounded), and V_d = 20 / dispersion from n_F - n_C.
TEST(GltfGlass, GivesBackItsNdAndAbbeNumberAtTheLines) {
    const double cases[][2] = {
        {1.5, 0.3}, {1.5168, 20.0 / 64.17}, {2.417, 20.0 / 55.3}, {1.7, 1.0}, {1.33, 5.0}};
    for (const auto& c : cases) {
        const Dispersion glass = gltf_dispersion(c[0], c[1]);
        const double v_d = 20.0 / c[1];
        EXPECT_NEAR(refractive_index(glass, 587.5618), c[0], 3.5e-5 * (c[0] - 1.0) / v_d)
            << c[0] << " " << c[1];
        EXPECT_NEAR(abbe_number(glass), v_d, 1e-4 * v_d) << c[0] << " " << c[1];
    }
}

GlassChoice gltf_choice(double ior, double dispersion, double white = 1.0) {
    GlassChoice choice;
    std::string error;
    EXPECT_TRUE(choose_gltf_glass(ior, dispersion, white, &choice, &error)) << error;
    return choice;
}

GlassChoice catalogue_choice(const char* name, double white = 1.0) {
    GlassRequest request;
    request.name = name;
    request.white = white;
    GlassChoice choice;
    std::string error;
    EXPECT_TRUE(choose_glass(request, &choice, &error)) << error;
    return choice;
}

// Without dispersion both indices are the material's own, and the boosts are
// those that keep white light white, as for any glass.
TEST(GltfGlass, WithoutDispersionBothIndicesAreTheMaterialsIor) {
    for (double ior : {1.0, 1.33, 1.5, 2.417, 4.0}) {
        const GlassChoice choice = gltf_choice(ior, 0.0, 2.0);
        EXPECT_EQ(bits(choice.params.ior_red), bits(static_cast<float>(ior))) << ior;
        EXPECT_EQ(bits(choice.params.ior_magenta), bits(static_cast<float>(ior))) << ior;
        const irisfan_params crown = catalogue_choice("crown", 2.0).params;
        EXPECT_EQ(bits(choice.params.boost_yellow), bits(crown.boost_yellow));
        EXPECT_EQ(bits(choice.params.boost_cyan), bits(crown.boost_cyan));
        EXPECT_EQ(bits(choice.params.boost_magenta), bits(crown.boost_magenta));
    }
}

// The formula is a two-term Cauchy formula, n = A + B / lambda^2 with B =
// 0.523655 (n_d - 1) / V_d square micrometres and A = n_d - 1.5168 (n_d - 1) /
// V_d, wherever it stays above 1: the fit gives it the indices it gives that
// Cauchy glass. And a glass set up as crown's n_d and V_d gets nearly crown's.
TEST(GltfGlass, IsFittedAsAnyGlassIs) {
    for (const auto& c : {std::pair{1.5, 0.3}, std::pair{1.7, 1.0}, std::pair{2.417, 0.36}}) {
        const double term = (c.first - 1.0) * c.second / 20.0;
        const Dispersion same{
            Dispersion::by_cauchy, {}, {c.first - 1.5168 * term, 0.523655 * term}, {}};
        const HueMatch expected = fit_hues(same);
        const GlassChoice choice = gltf_choice(c.first, c.second);
        EXPECT_NEAR(choice.params.ior_red, expected.ior_red, 1e-6) << c.first << " " << c.second;
        EXPECT_NEAR(choice.params.ior_magenta, expected.ior_magenta, 1e-6)
            << c.first << " " << c.second;
        EXPECT_LT(choice.params.ior_red, choice.params.ior_magenta);
    }
    const irisfan_params crown = catalogue_choice("crown").params;
    const GlassChoice like_crown = gltf_choice(1.5168, 20.0 / 64.17);
    EXPECT_NEAR(like_crown.params.ior_red, crown.ior_red, 5e-4);
    EXPECT_NEAR(like_crown.params.ior_magenta, crown.ior_magenta, 5e-4);
}

TEST(GltfGlass, SaysWhatItIsAndKeepsItsIndex) {
    const GlassChoice choice = gltf_choice(1.5, 0.3);
    EXPECT_EQ(choice.glass, "gltf: ior 1.5, dispersion 0.3");
    EXPECT_TRUE(choice.has_dispersion);
    EXPECT_EQ(choice.n_d, 1.5);
    EXPECT_DOUBLE_EQ(choice.v_d, 20.0 / 0.3);
    // The index a host refracts real wavelengths with: V_d 66.67 at 400 nm.
    EXPECT_NEAR(refractive_index(choice.dispersion, 400.0), 1.5 + 0.0075 * 1.75604375, 1e-12);
    EXPECT_EQ(gltf_choice(1.45, 0.0).glass, "gltf: ior 1.45, dispersion 0");
    // Numbers a file wrote from 32-bit floats read as the floats they were;
    // others keep every digit they need.
    EXPECT_EQ(gltf_choice(static_cast<double>(1.52f), static_cast<double>(0.3f)).glass,
              "gltf: ior 1.52, dispersion 0.3");
    EXPECT_EQ(gltf_choice(1.5200000000000001, 0.0).glass, "gltf: ior 1.52, dispersion 0");
    EXPECT_EQ(gltf_choice(1.51999998, 0.0).glass, "gltf: ior 1.52, dispersion 0");
    EXPECT_EQ(gltf_choice(1.5200000001, 0.0).glass, "gltf: ior 1.5200000001, dispersion 0");
}

TEST(GltfGlass, RefusesWhatMakesNoGlass) {
    struct Case {
        double ior, dispersion;
        const char* message;
    } cases[] = {
        {0.9, 0.0, "glTF ior 0.9 must be from 1 to 4"},
        {4.5, 0.0, "glTF ior 4.5 must be from 1 to 4"},
        {NAN, 0.0, "glTF ior nan must be from 1 to 4"},
        {1.5, -0.1, "glTF dispersion -0.1 must be a number from 0 up"},
        {1.5, INFINITY, "glTF dispersion inf must be a number from 0 up"},
        {1.5, NAN, "glTF dispersion nan must be a number from 0 up"},
        // So strong that the fitted red index falls below 1.
        {1.5, 400.0, "gltf: ior 1.5, dispersion 400 gives ior_red 0.183966, and an index must"},
    };
    for (const Case& c : cases) {
        GlassChoice choice;
        std::string error;
        EXPECT_FALSE(choose_gltf_glass(c.ior, c.dispersion, 1.0, &choice, &error)) << c.message;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

}  // namespace
