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

// A photon mirrored inside the glass ends in one outcome, and in that alone.
// A beam steep enough for total internal reflection at the second face runs
// on inside, leaves through the base and counts as lost to the reflection. In
// a thin wedge of index 4 a photon is reflected from face to face many times
// over; the bound on glass hits ends it, and it counts as stopped in the
// glass, not also as lost to the reflections that kept it there. Neither
// carries energy out of the glass.
TEST(EnteringInTheScene, APhotonMirroredInsideEndsInOneOutcome) {
    const struct {
        const char* scene;
        irisfan_params glass;
        double apex_deg;
        double incidence_deg;
        uint64_t photons;
        PhotonOutcome outcome;
        int refractions;
    } cases[] = {
        {"reflected at the exit face", kCrownGlass, 60.0, 20.0, 2000, PhotonOutcome::lost_tir, 3},
        {"caught inside",
         {4.0f, 4.0f, 0.0f, 0.0f, 0.0f},
         20.0,
         10.0,
         500,
         PhotonOutcome::stopped_at_bound,
         kMaxGlassHits},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        const SceneSetup setup = make_setup(c.glass, c.apex_deg, c.incidence_deg);
        RunTotals totals{};
        for (uint64_t i = 0; i < c.photons; ++i) {
            const ScenePhotonTrace trace =
                trace_photon(setup, photon_draws(5, i, c.photons, Sampling::stratified));
            add_photon(&totals, setup, trace);
            ASSERT_EQ(trace.outcome, c.outcome) << "photon " << i;
            ASSERT_EQ(trace.refraction_count, c.refractions) << "photon " << i;
            EXPECT_TRUE(trace.refractions[1].reflected) << "photon " << i;
        }
        for (int k = 0; k < kPhotonOutcomeCount; ++k) {
            const auto outcome = static_cast<PhotonOutcome>(k);
            EXPECT_EQ(outcome_count(totals, outcome), outcome == c.outcome ? c.photons : 0u)
                << "outcome " << k;
        }
        EXPECT_EQ(totals.energy_out[0] + totals.energy_out[1] + totals.energy_out[2], 0.0);
    }
}

}  // namespace
