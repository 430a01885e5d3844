// SPDX-License-Identifier: Apache-2.0
// The reference beam: real glass's own dispersion through the scene's prism,
// refracted by the host, against the ideal prism's formula; and a run that
// traces it beside the white beam.
#include <algorithm>
#include <cmath>
#include <vector>

#include "glass/angle.h"
#include "glass/catalogue.h"
#include "glass/hue_fit.h"
#include "glass/wavelength_colour.h"
#include "prism/beam_comparison.h"
#include "prism/fan_spread.h"
#include "prism/reference_beam.h"
#include "prism/run_scene.h"
#include "tests/prism/scene_fixture.h"

namespace {

const Dispersion& glass_named(const char* name) {
    return find_glass(name)->dispersion;
}

// Light of one wavelength leaves the prism where the ideal prism of the
// glass's index at that wavelength sends it, from anywhere across the beam,
// at minimum deviation and off it. The host traces in double, so the two
// agree far inside a float's precision.
TEST(ReferenceBeam, DeviationAtAWavelengthIsThePrismFormulasWithItsIndex) {
    struct Case {
        const char* glass;
        double apex_deg;
        double incidence_deg;  // NaN: minimum deviation at the glass's index at 550 nm
    } cases[] = {{"crown", 60.0, NAN},         {"crown", 60.0, 40.0}, {"dense-flint", 60.0, NAN},
                 {"fused-silica", 45.0, 50.0}, {"water", 60.0, NAN},  {"heavy-flint", 30.0, 20.0}};
    for (const Case& c : cases) {
        const Dispersion& glass = glass_named(c.glass);
        const double apex = radians(c.apex_deg);
        const double mid = refractive_index(glass, 550.0);
        const double incidence = std::isnan(c.incidence_deg)
                                     ? minimum_deviation_incidence(apex, mid)
                                     : radians(c.incidence_deg);
        const SceneGeometry scene =
            make_scene_geometry(apex, incidence, refractive_index(glass, kSpectrumLast_nm),
                                refractive_index(glass, kSpectrumFirst_nm));
        for (double nm = kSpectrumFirst_nm; nm <= kSpectrumLast_nm; nm += 12.5) {
            const double expected = prism_deviation(apex, incidence, refractive_index(glass, nm));
            for (double across : {0.0, 0.37, 0.5, 0.999}) {
                const ReferenceTrace trace = trace_reference_photon(scene, glass, nm, across);
                SCOPED_TRACE(testing::Message()
                             << c.glass << ", apex " << c.apex_deg << ", incidence "
                             << c.incidence_deg << ", " << nm << " nm, across " << across);
                ASSERT_EQ(trace.outcome, PhotonOutcome::landed);
                EXPECT_FALSE(trace.met_tir);
                EXPECT_EQ(trace.refraction_count, 2);
                EXPECT_NEAR(deviation_of(scene, trace.exit_direction), expected, 0x1p-24);
            }
        }
    }
}

// Through a 60-degree prism diamond's light is turned back at the second
// face: no photon gets out there.
TEST(ReferenceBeam, DiamondMeetsTotalInternalReflectionIn60Degrees) {
    const Dispersion& diamond = glass_named("diamond");
    const double apex = radians(60.0);
    const SceneGeometry scene = make_scene_geometry(apex, radians(60.0), 2.4, 2.5);
    for (double nm : {380.0, 550.0, 780.0}) {
        const ReferenceTrace trace = trace_reference_photon(scene, diamond, nm, 0.5);
        EXPECT_TRUE(trace.met_tir) << nm << " nm";
        EXPECT_TRUE(
            std::isnan(prism_deviation(apex, radians(60.0), refractive_index(diamond, nm))));
    }
}

// Photon i of n is in the i-th stratum of the spectrum, at a place of its own
// stream, which is not the white photon's.
TEST(ReferenceBeam, WavelengthsAreStratifiedOverTheSpectrum) {
    const uint64_t n = 1000;
    const double stratum = (kSpectrumLast_nm - kSpectrumFirst_nm) / n;
    int same_across = 0;
    for (uint64_t i = 0; i < n; ++i) {
        const ReferenceDraws draws = reference_draws(5, i, n);
        EXPECT_GE(draws.wavelength_nm, kSpectrumFirst_nm + stratum * i - 1e-9);
        EXPECT_LE(draws.wavelength_nm, kSpectrumFirst_nm + stratum * (i + 1) + 1e-9);
        EXPECT_GE(draws.across, 0.0);
        EXPECT_LT(draws.across, 1.0);
        same_across += draws.across == photon_draws(5, i, n, Sampling::stratified).across;
    }
    EXPECT_EQ(same_across, 0);
}

// A run with the reference: every reference photon through crown glass lands,
// and what lands is white, to the stratified sum's precision over 20000
// photons (the channels' variation over the spectrum is below 23, so the
// mean is within 23 / 20000 of its integral).
TEST(ReferenceBeam, RunLandsTheWholeSpectrumAsWhite) {
    SceneSetup setup = make_setup(kCrownGlass);
    const Dispersion& crown = glass_named("crown");
    setup.geometry = make_scene_geometry(setup.geometry.apex, setup.geometry.incidence,
                                         refractive_index(crown, kSpectrumLast_nm),
                                         refractive_index(crown, kSpectrumFirst_nm));
    const uint64_t n = 20000;
    RunRequest request{&setup, n, 9, Sampling::stratified, 3, 160, 90, nullptr};
    request.reference = &crown;
    const RunResult run = run_scene(request);
    ASSERT_TRUE(run.reference.has_value());
    EXPECT_EQ(run.reference->outcomes[static_cast<int>(PhotonOutcome::landed)], n);
    double landed[3] = {0.0, 0.0, 0.0};
    for (size_t k = 0; k < run.reference->beam.screen.size(); ++k) {
        landed[k % 3] += run.reference->beam.screen[k];
    }
    for (double sum : landed) {
        EXPECT_NEAR(sum / n, 1.0, 23.0 / n);
    }
    // The fan's middle 90 % of luminance lies between the deviations of the
    // wavelengths below which 5 % and 95 % of the spectrum's luminance lie
    // (deviation falls steadily with wavelength), worked out here from the
    // spectrum alone, by small steps.
    std::vector<double> below;  // luminance below each step's end
    const double step = 0.01;
    double sum = 0.0;
    for (double nm = kSpectrumFirst_nm; nm < kSpectrumLast_nm; nm += step) {
        const Rgb c = wavelength_colour(nm + step / 2.0);
        sum += luminance(c.r, c.g, c.b) * step;
        below.push_back(sum);
    }
    auto wavelength_at = [&](double share) {
        const auto k = std::lower_bound(below.begin(), below.end(), share * sum) - below.begin();
        return kSpectrumFirst_nm + step * static_cast<double>(k + 1);
    };
    const double apex = setup.geometry.apex;
    const double incidence = setup.geometry.incidence;
    const double expected =
        prism_deviation(apex, incidence, refractive_index(crown, wavelength_at(0.05))) -
        prism_deviation(apex, incidence, refractive_index(crown, wavelength_at(0.95)));
    EXPECT_NEAR(middle_spread(run.angle_bins, run.reference->beam.luminance, 0.9), expected,
                0.001 * expected);
    // The hue bands hold the photons within their half-width of each t: at
    // the ends of the ramp one side of it only.
    for (int h = 0; h < kRampHueCount; ++h) {
        const double share = (h == 0 || h == kRampHueCount - 1 ? 1.0 : 2.0) * kHueBandHalfWidth;
        EXPECT_NEAR(static_cast<double>(run.hues.photons[h]), share * n, 1.0) << kRampHues[h].name;
    }
}

// The comparison of a run: each hue with a wavelength is where the ideal
// prism of the glass's index there sends it, and where irisfan sends the
// hue's band is the ideal prism of the shader's index at the band's mean t
// (the exit face refracts with the index re-estimated from the colour, which
// at red to blue gives t back); magenta has no wavelength.
TEST(ReferenceBeam, ComparisonPutsEachHueWhereEachBeamSendsIt) {
    const Dispersion& flint = glass_named("dense-flint");
    const irisfan_params params = {static_cast<float>(refractive_index(flint, 700.0)),
                                   static_cast<float>(refractive_index(flint, 400.0)), 0.0f, 0.0f,
                                   0.0f};
    SceneSetup setup = make_setup(params);
    const double apex = setup.geometry.apex;
    const double incidence = setup.geometry.incidence;
    setup.geometry = make_scene_geometry(apex, incidence, 1.7, 1.9);
    const uint64_t n = 50000;
    RunRequest request{&setup, n, 4, Sampling::stratified, 2, 160, 90, nullptr};
    request.reference = &flint;
    const RunResult run = run_scene(request);
    const BeamComparison comparison = compare_beams(run, setup.geometry, flint, n);
    for (const HueComparison& hue : comparison.hues) {
        SCOPED_TRACE(hue.name);
        const bool magenta = hue.t == 1.0;
        ASSERT_EQ(hue.has_wavelength, !magenta);
        if (magenta) {
            // The exit face's index is re-estimated from the colour, which
            // near magenta does not give t back as exactly: only the order.
            EXPECT_GT(hue.irisfan_deg, comparison.hues[kSpectralHueCount - 1].irisfan_deg);
            EXPECT_TRUE(std::isnan(hue.reference_deg));
            EXPECT_TRUE(std::isnan(hue.error_arcmin));
            continue;
        }
        // The band's mean position: the hue's t, or half the half-width in
        // at red, the ramp's end. Across a band of 0.002 the deviation is
        // linear to far below 0.1 arcminute.
        const double mean_t = hue.t == 0.0 ? kHueBandHalfWidth / 2.0 : hue.t;
        const double shader_index = shader_index_at(params.ior_red, params.ior_magenta, mean_t);
        EXPECT_NEAR(hue.irisfan_deg, degrees(prism_deviation(apex, incidence, shader_index)),
                    0.1 / 60.0);
        const double expected =
            prism_deviation(apex, incidence, refractive_index(flint, hue.wavelength_nm));
        EXPECT_NEAR(radians(hue.reference_deg), expected, 0x1p-24);
        EXPECT_DOUBLE_EQ(hue.error_arcmin, (hue.irisfan_deg - hue.reference_deg) * 60.0);
    }
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(comparison.reference_mean[c], 1.0, 23.0 / n);
    }
}

// Luminance spread evenly over bins 100 to 199 has its middle 90 % in 90
// bins; all of it in one bin, in 0.9 of a bin; none has no spread.
TEST(FanSpread, MiddleShareOfTheLuminance) {
    const AngleBins bins = angle_bins(0.0, 0.1);
    std::vector<int64_t> luminance(static_cast<size_t>(bins.count), 0);
    EXPECT_TRUE(std::isnan(middle_spread(bins, luminance, 0.9)));
    for (int k = 100; k < 200; ++k) {
        luminance[static_cast<size_t>(k)] = 1000;
    }
    EXPECT_NEAR(middle_spread(bins, luminance, 0.9), 90.0 * bins.width, 1e-9 * bins.width);
    std::fill(luminance.begin(), luminance.end(), 0);
    luminance[static_cast<size_t>(angle_bin(bins, 0.05))] = 7;
    EXPECT_NEAR(middle_spread(bins, luminance, 0.9), 0.9 * bins.width, 1e-9 * bins.width);
    EXPECT_EQ(angle_bin(bins, -1.0), 0);
    EXPECT_EQ(angle_bin(bins, 1.0), bins.count - 1);
}

}  // namespace
