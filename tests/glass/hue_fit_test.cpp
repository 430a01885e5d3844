// SPDX-License-Identifier: Apache-2.0
// The fit of the shader's two indices to a glass at the ramp's pure hues.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "glass/catalogue.h"
#include "glass/glass_params.h"
#include "glass/hue_fit.h"
#include "tests/support/float_bits.h"

namespace {

double rms_of(const Dispersion& glass, double ior_red, double ior_magenta) {
    return match_hues(glass, ior_red, ior_magenta).rms_index_error;
}

// Points exactly on a line give that line back, with nothing left over.
TEST(HueFit, LineThroughTheHuesIsReturnedWithZeroResidual) {
    const float red = 1.6f;
    const float magenta = 1.65f;
    double t[kSpectralHueCount];
    double index[kSpectralHueCount];
    for (int h = 0; h < kSpectralHueCount; ++h) {
        t[h] = kRampHues[h].t;
        index[h] = (static_cast<double>(magenta) - red) * t[h] + red;
    }
    double fitted_red = 0.0;
    double fitted_magenta = 0.0;
    fit_line(t, index, kSpectralHueCount, &fitted_red, &fitted_magenta);
    // As the host holds them, the very floats; in double, off by rounding only.
    EXPECT_EQ(bits(static_cast<float>(fitted_red)), bits(red));
    EXPECT_EQ(bits(static_cast<float>(fitted_magenta)), bits(magenta));
    for (int h = 0; h < kSpectralHueCount; ++h) {
        const double residual = (fitted_magenta - fitted_red) * t[h] + fitted_red - index[h];
        EXPECT_LE(std::fabs(residual), 4e-16) << kRampHues[h].name;
    }
}

// The least-squares optimum: moving either index, or both, either way by a
// step far above the floats' rounding leaves a larger RMS error.
TEST(HueFit, FitIsTheLeastSquaresOptimumForEveryCatalogueGlass) {
    for (const CatalogueGlass& glass : glass_catalogue()) {
        const HueMatch fit = fit_hues(glass.dispersion);
        const double best = fit.rms_index_error;
        const double step = 2e-5;
        const double moves[][2] = {{step, 0},    {-step, 0},     {0, step},     {0, -step},
                                   {step, step}, {-step, -step}, {step, -step}, {-step, step}};
        for (const auto& move : moves) {
            EXPECT_GT(rms_of(glass.dispersion, fit.ior_red + move[0], fit.ior_magenta + move[1]),
                      best)
                << glass.name << " moved by " << move[0] << ", " << move[1];
        }
    }
}

// For crown glass the fit beats the indices at 700 and 400 nm at the worst
// hue, in index and through the prism, and on the whole.
TEST(HueFit, CrownFitIsNoWorseThanThe700And400NmIndices) {
    const Dispersion& crown = find_glass("crown")->dispersion;
    const HueMatch fit = fit_hues(crown);
    const HueMatch ends = match_hues(crown, static_cast<float>(refractive_index(crown, 700.0)),
                                     static_cast<float>(refractive_index(crown, 400.0)));
    ASSERT_TRUE(fit.prism_exits);
    ASSERT_TRUE(ends.prism_exits);
    EXPECT_LE(fit.max_index_error, ends.max_index_error);
    EXPECT_LE(fit.rms_index_error, ends.rms_index_error);
    EXPECT_LE(fit.max_arcmin, ends.max_arcmin);
    for (const HueIndex& hue : fit.hues) {
        EXPECT_EQ(hue.index_error, hue.shader_index - hue.glass_index);
        EXPECT_EQ(hue.glass_index, refractive_index(crown, hue.wavelength_nm));
    }
}

// Diamond's index is too high for any ray to leave a 60-degree prism: the
// index errors stand, the angles do not exist.
TEST(HueFit, GlassWithNoExitFromThePrismHasNoAngles) {
    const HueMatch fit = fit_hues(find_glass("diamond")->dispersion);
    EXPECT_FALSE(fit.prism_exits);
    EXPECT_TRUE(std::isnan(fit.max_arcmin));
    EXPECT_TRUE(std::isfinite(fit.max_index_error));
}

}  // namespace

namespace {

// Choosing a glass takes its indices by the choice asked for, and reports the
// errors at the hues of the very floats it chose.
TEST(HueFit, ChoosingAGlassTakesTheIndicesOfEitherChoice) {
    const Dispersion& flint = find_glass("dense-flint")->dispersion;
    const HueMatch fit = fit_hues(flint);
    struct Case {
        IndexChoice index_choice;
        float ior_red;
        float ior_magenta;
    } cases[] = {
        {IndexChoice::fit, static_cast<float>(fit.ior_red), static_cast<float>(fit.ior_magenta)},
        {IndexChoice::wavelengths, static_cast<float>(refractive_index(flint, 700.0)),
         static_cast<float>(refractive_index(flint, 400.0))},
    };
    for (const Case& c : cases) {
        GlassRequest request;
        request.name = "dense-flint";
        request.index_choice = c.index_choice;
        GlassChoice choice;
        std::string error;
        ASSERT_TRUE(choose_glass(request, &choice, &error)) << error;
        EXPECT_EQ(bits(choice.params.ior_red), bits(c.ior_red));
        EXPECT_EQ(bits(choice.params.ior_magenta), bits(c.ior_magenta));
        const HueMatch expected = match_hues(flint, c.ior_red, c.ior_magenta);
        EXPECT_EQ(choice.hues.max_index_error, expected.max_index_error);
        EXPECT_EQ(choice.hues.max_arcmin, expected.max_arcmin);
    }
}

}  // namespace
