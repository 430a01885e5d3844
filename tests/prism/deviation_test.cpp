// SPDX-License-Identifier: Apache-2.0
// The deviation of photons through the prism, traced by the real library and
// this host's Snell's law, against the ideal prism formula.
#include <cmath>

#include "prism/photon_stream.h"
#include "prism/run_totals.h"
#include "tests/prism/scene_fixture.h"

namespace {

// A direction handed over as three 32-bit floats is rounded by up to 2^-24 of
// each component: about 2^-24 radians of angle. A photon's exit direction
// carries that rounding from its entry and from its exit, the first
// amplified by the exit face (less than threefold in these scenes).
constexpr double kDirectionPrecision = 4.0 * 0x1p-24;

struct NoDispersionCase {
    float n;
    double apex_deg;
    double incidence_deg;  // NaN: minimum deviation
};

// With ior_red = ior_magenta = n every photon, whatever its draw, is refracted
// with n at both faces and leaves at the deviation of the prism formula.
TEST(PrismDeviation, WithoutDispersionEveryPhotonFollowsThePrismFormula) {
    const NoDispersionCase cases[] = {
        {1.5f, 60.0, NAN},    {1.513f, 60.0, 40.0}, {1.7f, 45.0, 55.0},
        {1.333f, 30.0, 10.0}, {2.4f, 30.0, 60.0},   {1.9f, 60.0, 80.0},
    };
    for (const NoDispersionCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "n " << c.n << ", apex " << c.apex_deg << ", incidence "
                                        << c.incidence_deg);
        const SceneSetup setup =
            make_setup({c.n, c.n, 0.0f, 0.0f, 0.0f}, c.apex_deg, c.incidence_deg);
        const double expected = prism_deviation(setup.geometry.apex, setup.geometry.incidence,
                                                static_cast<double>(c.n));
        for (uint64_t i = 0; i < 2000; ++i) {
            const ScenePhotonTrace trace =
                trace_photon(setup, photon_draws(7, i, 2000, Sampling::stratified));
            ASSERT_TRUE(came_through(trace.outcome)) << "photon " << i;
            ASSERT_EQ(trace.refraction_count, 2) << "photon " << i;
            ASSERT_NEAR(deviation(setup, trace), expected, kDirectionPrecision) << "photon " << i;
        }
    }
}

// Over the default run's photons, deviation grows with spectrum position:
// red least, magenta most, and every band between in order.
TEST(PrismDeviation, RedIsDeviatedLeastMagentaMostAndTheBandsInOrder) {
    const SceneSetup setup = make_setup(kCrownGlass);
    const uint64_t count = 20000;
    RunTotals totals{};
    for (uint64_t i = 0; i < count; ++i) {
        add_photon(&totals, setup,
                   trace_photon(setup, photon_draws(3, i, count, Sampling::stratified)));
    }
    double previous = -INFINITY;
    for (const BandTotals& band : totals.bands) {
        ASSERT_EQ(band.photons, count / kBandCount);
        const double mean = band.deviation / static_cast<double>(band.photons);
        EXPECT_GT(mean, previous);
        previous = mean;
    }
    const double red = deviation(setup, trace_at(setup, 0.0));
    const double magenta = deviation(setup, trace_at(setup, 0.999));
    EXPECT_LT(red, totals.bands[0].deviation / static_cast<double>(totals.bands[0].photons));
    EXPECT_GT(magenta, previous);
}

// At pure red (t = 0) and pure blue (t = 0.8) the colour gives back the exact
// position, so the exit face refracts with the entry's index, and the spread
// between the two photons is the formula's for the indices the host was given.
TEST(PrismDeviation, SpreadFromRedToBlueMatchesTheFormula) {
    const SceneSetup setup = make_setup(kCrownGlass);
    const double apex = setup.geometry.apex;
    const double incidence = setup.geometry.incidence;
    const ScenePhotonTrace red = trace_at(setup, 0.0);
    const ScenePhotonTrace blue = trace_at(setup, 0.8);
    for (const ScenePhotonTrace* trace : {&red, &blue}) {
        ASSERT_EQ(trace->refraction_count, 2);
        EXPECT_EQ(bits(trace->refractions[1].ior_in), bits(trace->refractions[0].ior_out));
    }
    const float n_red = red.refractions[0].ior_out;
    const float n_blue = blue.refractions[0].ior_out;
    const double expected = prism_deviation(apex, incidence, static_cast<double>(n_blue)) -
                            prism_deviation(apex, incidence, static_cast<double>(n_red));
    EXPECT_GT(expected, 0.02);  // the spread is there to measure: over a degree
    EXPECT_NEAR(deviation(setup, blue) - deviation(setup, red), expected,
                2.0 * kDirectionPrecision);
}

// Just below t = 1 the red and blue weights round to the same float; the tie
// goes to red, the re-estimate falls back to 0, and the photon leaves the
// glass with ior_red. A little further from 1 it leaves with nearly
// ior_magenta. The totals count the fallback.
TEST(PrismDeviation, JustBelowOneTheExitIndexFallsBackToRed) {
    const SceneSetup setup = make_setup(kCrownGlass);
    const double spread =
        static_cast<double>(setup.params.ior_magenta) - static_cast<double>(setup.params.ior_red);
    const ScenePhotonTrace tied = trace_at(setup, 1.0 - 0x1p-30);
    const ScenePhotonTrace near = trace_at(setup, 1.0 - 1e-6);
    ASSERT_EQ(tied.refraction_count, 2);
    ASSERT_EQ(near.refraction_count, 2);
    EXPECT_EQ(bits(tied.refractions[0].ior_out), bits(setup.params.ior_magenta));
    EXPECT_EQ(bits(tied.refractions[1].ior_in), bits(setup.params.ior_red));
    EXPECT_NEAR(static_cast<double>(near.refractions[1].ior_in),
                static_cast<double>(setup.params.ior_magenta), 0.001 * spread);

    RunTotals totals{};
    add_photon(&totals, setup, tied);
    add_photon(&totals, setup, near);
    EXPECT_EQ(totals.red_blue_tie, 1u);
    // Leaving with the red index, the tied photon comes out far short of
    // magenta's deviation.
    EXPECT_LT(deviation(setup, tied), deviation(setup, near) - 0.01);
}

}  // namespace
