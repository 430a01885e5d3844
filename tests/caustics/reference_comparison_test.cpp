// SPDX-License-Identifier: Apache-2.0
// The spectral reference beside the library's render: the mean colour
// difference of their caustics, and where each pure hue lands in each.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "caustics/caustic_difference.h"
#include "caustics/hue_landing.h"
#include "glass/glass_params.h"
#include "glass/srgb.h"
#include "glass/wavelength_colour.h"
#include "tests/caustics/pass_fixture.h"
#include "tests/caustics/prism_fixture.h"

namespace {

// A render of 100 pixels: 40 in the caustic, of one colour; 10 in its fringe
// at 1/200 of that, below the share that counts as caustic light; the rest
// dark.
std::vector<Rgb> caustic_of(const Rgb& colour) {
    std::vector<Rgb> render(100, Rgb{0.0, 0.0, 0.0});
    for (int k = 0; k < 50; ++k) {
        const double s = k < 40 ? 1.0 : 0.005;
        render[static_cast<size_t>(k * 2)] = {colour.r * s, colour.g * s, colour.b * s};
    }
    return render;
}

// The pixels' caustic light is grey (3, 3, 3) in the first render and its
// tint in the second; both renders' bright end is the first's caustic, so it
// sits at L* 100 and the tinted one as below. The differences, worked from
// the formula by hand:
// - itself: 0.
// - at half the brightness: L* 116 * 0.5^(1/3) - 16 = 76.0693, greys both;
//   mean L* 88.0346, S_L = 1 + 0.015 * 38.0346^2 / sqrt(20 + 38.0346^2) =
//   1.56661, dE00 = 23.9307 / 1.56661 = 15.2754.
// - blue at 0.8: its X, Y, Z fall by 0.2 of blue's (0.1805, 0.0722, 0.9505),
//   L*a*b* (99.4389, -3.9935, 11.4219); G = 0.496514 (mean C* 6.05), a'
//   -5.97637, C' 12.8909, S_L = 1.74279, S_C = 1 + 0.045 * 6.44546 =
//   1.29005, no hue difference with a grey: dE00 = sqrt((0.5611 /
//   1.74279)^2 + (12.8909 / 1.29005)^2) = 9.9978, within 0.001 for the
//   matrix's four digits.
// - dark: L* 0 against 100, mean 50, S_L = 1: dE00 = 100.
TEST(CausticDifference, ARenderAgainstItsOwnTintedCopy) {
    struct Row {
        const char* name;
        Rgb tint;
        double delta_e00;
        double tolerance;
    } rows[] = {
        {"itself", {1.0, 1.0, 1.0}, 0.0, 0.0},
        {"half as bright", {0.5, 0.5, 0.5}, 15.2754, 1e-4},
        {"blue at 0.8", {1.0, 1.0, 0.8}, 9.9978, 1e-3},
        {"dark", {0.0, 0.0, 0.0}, 100.0, 1e-9},
    };
    const Rgb grey = {3.0, 3.0, 3.0};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<Rgb> render = caustic_of(grey);
        const std::vector<Rgb> tinted =
            caustic_of({grey.r * row.tint.r, grey.g * row.tint.g, grey.b * row.tint.b});
        for (const bool tinted_first : {false, true}) {
            const CausticDifference difference = tinted_first ? caustic_difference(tinted, render)
                                                              : caustic_difference(render, tinted);
            EXPECT_NEAR(difference.mean_delta_e00, row.delta_e00, row.tolerance);
            EXPECT_EQ(difference.pixels, 40u);
        }
    }
}

// Two dark renders have no caustic to compare.
TEST(CausticDifference, NoCausticLightNoMean) {
    const std::vector<Rgb> dark(16, Rgb{0.0, 0.0, 0.0});
    const CausticDifference difference = caustic_difference(dark, dark);
    EXPECT_EQ(difference.pixels, 0u);
    EXPECT_TRUE(std::isnan(difference.mean_delta_e00));
}

// Hand-made photons of known places: the library's red at x = 0 and blue at
// x = 4, the reference's each 0.2 further along, and the library's green
// at x = 2.5 and half its weight at 1 (centroid 2). The axis runs from red's
// mean landing, 0.1, to blue's, 4.1, so its middle is 2.1 and each landing is
// measured from there, red to blue.
TEST(HueLanding, MeasuredFromTheMiddleOfTheSpectrum) {
    const auto photon = [](double x, const RampHue& hue, double share) {
        const Rgb power = {hue.colour.r * share, hue.colour.g * share, hue.colour.b * share};
        return store_photon({x, 1.0, 0.0}, power, {0, 0, 1}, {0, 0, -1});
    };
    const RampHue& red = kRampHues[0];
    const RampHue& green = kRampHues[2];
    const RampHue& blue = kRampHues[4];
    HuePhotons library, reference;
    add_hue_photons({photon(0.0, red, 0.5), photon(4.0, blue, 0.5), photon(2.5, green, 0.5),
                     photon(1.0, green, 0.25)},
                    &library);
    add_hue_photons({photon(0.2, red, 0.5), photon(4.2, blue, 0.5)}, &reference);
    const HueLandings landings = compare_hue_landings(library, reference);
    ASSERT_TRUE(landings.axis.found);
    EXPECT_NEAR(landings.axis.origin.x, 2.1, 1e-6);
    EXPECT_NEAR(landings.axis.direction.x, 1.0, 1e-12);
    struct Expected {
        int hue;
        double library_m, reference_m;
    };
    for (const Expected& e : {Expected{0, -2.1, -1.9}, Expected{4, 1.9, 2.1}}) {
        SCOPED_TRACE(kRampHues[e.hue].name);
        EXPECT_NEAR(landings.hues[e.hue].library_m, e.library_m, 1e-6);
        EXPECT_NEAR(landings.hues[e.hue].reference_m, e.reference_m, 1e-6);
        EXPECT_NEAR(landings.hues[e.hue].difference_m, -0.2, 1e-6);
    }
    EXPECT_NEAR(landings.hues[2].library_m, -0.1, 1e-6);
    EXPECT_TRUE(std::isnan(landings.hues[2].reference_m));
    EXPECT_TRUE(std::isnan(landings.hues[2].difference_m));
}

// The spectral reference's photons are spread evenly over the spectrum's
// wavelengths, so the centroid of a hue's photons is, by Snell's law traced
// here with the glass's own index, the mean landing of the wavelengths whose
// light is nearest that hue, each weighted by its light's luminance: held to
// a millimetre, as the photon pass's hue bands are.
double reference_centroid_by_snell(const PrismScene& prism, const Dispersion& glass, int hue) {
    constexpr double kStep_nm = 0.05;
    double sum = 0.0, weight = 0.0;
    for (double nm = kSpectrumFirst_nm + kStep_nm / 2; nm < kSpectrumLast_nm; nm += kStep_nm) {
        const Rgb colour = wavelength_colour(nm);
        if (nearest_ramp_hue(colour) == hue) {
            const double n = refractive_index(glass, nm);
            const double w = xyz_from_linear_srgb(colour).y;
            sum += w * landing_by_snell(prism, n, n);
            weight += w;
        }
    }
    return sum / weight;
}

// The library's pass and the spectral reference through a crown prism, their
// hues measured along the spectrum the comparison finds. In both the hues run
// red to violet. The reference's land where Snell's law sends their light
// (above); and each lands nearer the place Snell's law sends its own hue's
// dominant wavelength than any other hue's: a hue's photons span a band of
// wavelengths about it, lopsided where the spectrum's colours crowd (violet
// light looks blue), so its centroid is held only to within half the way to
// the neighbouring hue's landing on its side.
TEST(HueLanding, ReferenceHuesLandWhereSnellsLawSendsTheirLight) {
    GlassRequest request;
    request.name = "crown";
    GlassChoice crown;
    std::string error;
    ASSERT_TRUE(choose_glass(request, &crown, &error)) << error;

    const PrismScene prism;
    const Scene scene = prism_on_table(prism);
    PassCase settings = settings_for(scene, crown.params, 200000);
    settings.glass.dispersions.assign(scene.materials.size(), crown.dispersion);
    HuePhotons library, reference;
    add_hue_photons(run_pass(scene, settings).photons, &library);
    settings.pass.spectral = true;
    add_hue_photons(run_pass(scene, settings).photons, &reference);
    const HueLandings landings = compare_hue_landings(library, reference);
    ASSERT_TRUE(landings.axis.found);
    const auto along = [&landings](double x) {
        return dot(Vec3{x, 0.0, 0.0} - landings.axis.origin, landings.axis.direction);
    };

    double dominant[kSpectralHueCount];
    for (int h = 0; h < kSpectralHueCount; ++h) {
        double nm;
        ASSERT_TRUE(ramp_wavelength(kRampHues[h], &nm));
        const double n = refractive_index(crown.dispersion, nm);
        dominant[h] = along(landing_by_snell(prism, n, n));
    }
    for (int h = 0; h < kRampHueCount; ++h) {
        const HueLanding& hue = landings.hues[h];
        SCOPED_TRACE(hue.hue);
        if (h > 0) {
            EXPECT_GT(hue.library_m, landings.hues[h - 1].library_m);
        }
        if (h == kRampHueCount - 1) {
            EXPECT_TRUE(std::isnan(hue.reference_m));  // no light of one wavelength is magenta
            continue;
        }
        if (h > 0) {
            EXPECT_GT(hue.reference_m, landings.hues[h - 1].reference_m);
        }
        EXPECT_NEAR(hue.reference_m, along(reference_centroid_by_snell(prism, crown.dispersion, h)),
                    0.001);
        for (int other = 0; other < kSpectralHueCount; ++other) {
            if (other != h) {
                EXPECT_LT(std::fabs(hue.reference_m - dominant[h]),
                          std::fabs(hue.reference_m - dominant[other]))
                    << kRampHues[other].name;
            }
        }
    }
}

}  // namespace
