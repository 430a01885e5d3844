// The library's entering test in a real scene: at every face the host was
// asked to refract from the side the photon really came from. Entering, the
// call is (1.0, index); leaving, (index', 1.0), index' re-estimated from the
// photon's colour.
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

TEST(EnteringInTheScene, EntryAndExitFacesGetTheirIndicesInOrder) {
    for (const irisfan_params& glass : {kCrownGlass, irisfan_params{1.5f, 1.7f, 1.0f, 2.0f, 4.0f},
                                        irisfan_params{1.7f, 1.5f, 0.0f, 0.0f, 0.0f}}) {
        SCOPED_TRACE(testing::Message()
                     << "ior_red " << glass.ior_red << ", ior_magenta " << glass.ior_magenta);
        const SceneSetup setup = make_setup(glass);
        const uint64_t count = 20000;
        for (uint64_t i = 0; i < count; ++i) {
            const ScenePhotonTrace trace =
                trace_photon(setup, photon_draws(11, i, count, Sampling::stratified));
            ASSERT_EQ(trace.refraction_count, 2) << "photon " << i;
            const RefractionSeen& entry = trace.refractions[0];
            const RefractionSeen& exit = trace.refractions[1];
            const float index = expected_ior(glass, trace.t);
            ASSERT_TRUE(entry.from_outside && !exit.from_outside) << "photon " << i;
            ASSERT_EQ(bits(entry.ior_in), bits(1.0f)) << "photon " << i;
            ASSERT_EQ(bits(entry.ior_out), bits(index)) << "photon " << i << ", t " << trace.t;
            ASSERT_EQ(bits(exit.ior_out), bits(1.0f)) << "photon " << i;
            // The red-blue tie just below t = 1 falls back to ior_red; no
            // stratified draw of this run comes that close.
            ASSERT_NEAR(static_cast<double>(exit.ior_in), static_cast<double>(index),
                        exit_index_slack(glass))
                << "photon " << i << ", t " << trace.t;
        }
    }
}

// A beam steep enough for total internal reflection at the second face: the
// photon is mirrored, runs on inside the glass and leaves through the base.
// Sent on as a reflected photon, it still counts as inside, so the base is
// asked for (index', 1.0) too.
TEST(EnteringInTheScene, AfterTotalInternalReflectionThePhotonStillLeaves) {
    const SceneSetup setup = make_setup(kCrownGlass, 60.0, 20.0);
    const uint64_t count = 2000;
    RunTotals totals{};
    for (uint64_t i = 0; i < count; ++i) {
        const ScenePhotonTrace trace =
            trace_photon(setup, photon_draws(5, i, count, Sampling::stratified));
        add_photon(&totals, setup, trace);
        ASSERT_EQ(trace.fate, PhotonFate::left_glass) << "photon " << i;
        ASSERT_EQ(trace.refraction_count, 3) << "photon " << i;
        EXPECT_TRUE(trace.refractions[1].reflected);
        for (int k = 0; k < trace.refraction_count; ++k) {
            const RefractionSeen& seen = trace.refractions[k];
            ASSERT_EQ(seen.from_outside, bits(seen.ior_in) == bits(1.0f))
                << "photon " << i << ", refraction " << k;
            ASSERT_EQ(!seen.from_outside, bits(seen.ior_out) == bits(1.0f))
                << "photon " << i << ", refraction " << k;
        }
    }
    EXPECT_EQ(totals.lost_tir, count);
    EXPECT_EQ(totals.left_glass, 0u);
}

// In a thin wedge of index 4 a photon is reflected from face to face many
// times over; the bound on glass hits ends it, and it counts as lost.
TEST(EnteringInTheScene, TheBoundEndsAPhotonCaughtInside) {
    const SceneSetup setup = make_setup({4.0f, 4.0f, 0.0f, 0.0f, 0.0f}, 20.0, 10.0);
    const uint64_t count = 500;
    RunTotals totals{};
    for (uint64_t i = 0; i < count; ++i) {
        const ScenePhotonTrace trace =
            trace_photon(setup, photon_draws(5, i, count, Sampling::stratified));
        add_photon(&totals, setup, trace);
        ASSERT_EQ(trace.fate, PhotonFate::stopped_at_bound) << "photon " << i;
        ASSERT_EQ(trace.refraction_count, kMaxGlassHits) << "photon " << i;
    }
    EXPECT_EQ(totals.stopped_at_bound, count);
    EXPECT_EQ(totals.lost_tir, count);
    EXPECT_EQ(totals.energy_out[0] + totals.energy_out[1] + totals.energy_out[2], 0.0);
}

}  // namespace
