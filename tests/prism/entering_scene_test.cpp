// SPDX-License-Identifier: Apache-2.0
// The library's entering test in a real scene, whose host builds each
// photon's chain of states from its own ray types: at every face the library
// must put first the index of the side the photon really came from, as this
// host's Snell's law takes it. Which order the rule gives entering and leaving
// is stated by the plug-in's spot table of chains; here it is seen as the
// outside, index 1.0, on the side of arrival or not.
#include <cmath>

#include "prism/photon_stream.h"
#include "prism/run_totals.h"
#include "tests/prism/scene_fixture.h"

namespace {

// Between the multiples of 0.2 the re-estimated position is off by at most
// 0.6 - 0.4 sqrt(2); the index by that times the spread of the indices, and by
// the rounding of the two floats.
double exit_index_slack(const irisfan_params& p) {
    const double spread =
        std::fabs(static_cast<double>(p.ior_magenta) - static_cast<double>(p.ior_red));
    return (0.6 - 0.4 * std::sqrt(2.0)) * spread + 2.0 * 0x1p-23;
}

struct SceneCase {
    const char* scene;
    irisfan_params glass;
    double apex_deg;
    double incidence_deg;  // NaN: minimum deviation
    int refractions;       // every photon's, in this scene
};

// The photon enters at the first face it meets and is inside at every later
// one, also when sent on after total internal reflection. The index of the
// glass side is the photon's own at the entry; at each later face it is
// re-estimated from the colour the photon was sent on with. (The red-blue tie
// just below t = 1 falls back to ior_red; no stratified draw of these runs
// comes that close.)
TEST(EnteringInTheScene, EachFaceGetsTheIndexOfTheSideOfArrivalFirst) {
    const SceneCase cases[] = {
        {"crown", kCrownGlass, 60.0, NAN, 2},
        {"boosted", {1.5f, 1.7f, 1.0f, 2.0f, 4.0f}, 60.0, NAN, 2},
        {"index falling to magenta", {1.7f, 1.5f, 0.0f, 0.0f, 0.0f}, 60.0, NAN, 2},
        {"reflected at the exit face", kCrownGlass, 60.0, 20.0, 3},
        {"caught inside", {4.0f, 4.0f, 0.0f, 0.0f, 0.0f}, 20.0, 10.0, kMaxGlassHits},
    };
    for (const SceneCase& c : cases) {
        SCOPED_TRACE(c.scene);
        const SceneSetup setup = make_setup(c.glass, c.apex_deg, c.incidence_deg);
        const uint64_t count = 20000;
        for (uint64_t i = 0; i < count; ++i) {
            const ScenePhotonTrace trace =
                trace_photon(setup, photon_draws(11, i, count, Sampling::stratified));
            ASSERT_EQ(trace.refraction_count, c.refractions) << "photon " << i;
            const float index = trace.refractions[0].ior_out;
            for (int k = 0; k < trace.refraction_count; ++k) {
                const RefractionSeen& seen = trace.refractions[k];
                ASSERT_EQ(seen.from_outside, k == 0) << "photon " << i << ", refraction " << k;
                const float outside = seen.from_outside ? seen.ior_in : seen.ior_out;
                const float glass = seen.from_outside ? seen.ior_out : seen.ior_in;
                ASSERT_EQ(bits(outside), bits(1.0f)) << "photon " << i << ", refraction " << k;
                ASSERT_NEAR(static_cast<double>(glass), static_cast<double>(index),
                            exit_index_slack(c.glass))
                    << "photon " << i << ", refraction " << k << ", t " << trace.t;
            }
        }
    }
}

// A beam steep enough for total internal reflection at the second face: the
// photon is mirrored, runs on inside the glass, leaves through the base and
// counts as lost to the reflection, and as nothing else.
TEST(EnteringInTheScene, AfterTotalInternalReflectionThePhotonStillLeaves) {
    const SceneSetup setup = make_setup(kCrownGlass, 60.0, 20.0);
    const uint64_t count = 2000;
    RunTotals totals{};
    for (uint64_t i = 0; i < count; ++i) {
        const ScenePhotonTrace trace =
            trace_photon(setup, photon_draws(5, i, count, Sampling::stratified));
        add_photon(&totals, setup, trace);
        ASSERT_EQ(trace.outcome, PhotonOutcome::lost_tir) << "photon " << i;
        ASSERT_EQ(trace.refraction_count, 3) << "photon " << i;
        EXPECT_TRUE(trace.refractions[1].reflected);
    }
    EXPECT_EQ(outcome_count(totals, PhotonOutcome::lost_tir), count);
    EXPECT_EQ(outcome_count(totals, PhotonOutcome::landed), 0u);
    EXPECT_EQ(outcome_count(totals, PhotonOutcome::left_scene), 0u);
}

// In a thin wedge of index 4 a photon is reflected from face to face many
// times over; the bound on glass hits ends it, and it counts as stopped in the
// glass, not also as lost to the reflections that kept it there.
TEST(EnteringInTheScene, TheBoundEndsAPhotonCaughtInside) {
    const SceneSetup setup = make_setup({4.0f, 4.0f, 0.0f, 0.0f, 0.0f}, 20.0, 10.0);
    const uint64_t count = 500;
    RunTotals totals{};
    for (uint64_t i = 0; i < count; ++i) {
        const ScenePhotonTrace trace =
            trace_photon(setup, photon_draws(5, i, count, Sampling::stratified));
        add_photon(&totals, setup, trace);
        ASSERT_EQ(trace.outcome, PhotonOutcome::stopped_at_bound) << "photon " << i;
        ASSERT_EQ(trace.refraction_count, kMaxGlassHits) << "photon " << i;
    }
    EXPECT_EQ(outcome_count(totals, PhotonOutcome::stopped_at_bound), count);
    EXPECT_EQ(outcome_count(totals, PhotonOutcome::lost_tir), 0u);
    EXPECT_EQ(totals.energy_out[0] + totals.energy_out[1] + totals.energy_out[2], 0.0);
}

}  // namespace
