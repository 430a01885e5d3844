// SPDX-License-Identifier: Apache-2.0
// How a photon's path ended, one outcome each: a photon the shader sends on
// with energy no photon can carry (negative, infinite or NaN in a channel) is
// counted as such and stopped there, never as a reflection, whatever the
// host's Snell's law made of the indices that came with it.
#include <cmath>
#include <limits>

#include "prism/run_totals.h"
#include "tests/prism/scene_fixture.h"

namespace {

TEST(PhotonOutcome, EnergyNoPhotonCarriesIsCountedAsSuchAndNeverAsAReflection) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float boost_yellow;
        double t;
        PhotonOutcome expected;
    } cases[] = {
        // At the yellow peak the factor is 1 + boost: below -1 it is negative.
        {-100.0f, 0.2, PhotonOutcome::bad_energy},
        {-1.5f, 0.2, PhotonOutcome::bad_energy},
        {nan, 0.2, PhotonOutcome::bad_energy},
        {inf, 0.2, PhotonOutcome::bad_energy},
        // A factor of 0 leaves no energy, which is energy still.
        {-1.0f, 0.2, PhotonOutcome::landed},
        // The yellow boost acts below 0.4 only.
        {-100.0f, 0.6, PhotonOutcome::landed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "boost_yellow " << c.boost_yellow << ", t " << c.t);
        irisfan_params params = kCrownGlass;
        params.boost_yellow = c.boost_yellow;
        const SceneSetup setup = make_setup(params);
        const ScenePhotonTrace trace = trace_at(setup, c.t);
        EXPECT_EQ(trace.outcome, c.expected);
        EXPECT_FALSE(trace.met_tir);
        RunTotals totals{};
        add_photon(&totals, setup, trace);
        EXPECT_EQ(outcome_count(totals, c.expected), 1u);
        if (c.expected == PhotonOutcome::bad_energy) {
            // Stopped where the shader sent it: the beam to the entry face only.
            EXPECT_EQ(trace.point_count, 2);
            EXPECT_EQ(totals.bands[band_of(c.t)].photons, 0u);
        }
    }
}

}  // namespace
