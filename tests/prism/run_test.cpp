// SPDX-License-Identifier: Apache-2.0
// Whole runs: the energy that comes out of the glass, and the photons' own
// random streams.
#include <cmath>

#include "prism/run_scene.h"
#include "tests/prism/scene_fixture.h"

namespace {

RunResult run(const SceneSetup& setup, uint64_t photons, Sampling sampling, unsigned threads) {
    const RunRequest request{&setup, photons, 42, sampling, threads, 160, 90, nullptr};
    return run_scene(request);
}

// With no boost the factor is 1 below t = 1, so a white photon of energy
// (1, 1, 1) leaves with the ramp's weights; their means over t in [0, 1) are
// the integrals of the ramp: red 0.25, green 0.40, blue 0.35.
TEST(PrismRun, MeanOutgoingEnergyIsTheRampsAverage) {
    const SceneSetup setup = make_setup(kCrownGlass);
    const double expected[3] = {0.25, 0.40, 0.35};
    const uint64_t photons = 1000000;
    for (Sampling sampling : {Sampling::random, Sampling::stratified}) {
        SCOPED_TRACE(sampling == Sampling::random ? "random" : "stratified");
        const RunTotals totals = run(setup, photons, sampling, 2).totals;
        ASSERT_EQ(outcome_count(totals, PhotonOutcome::landed), photons);
        const double n = static_cast<double>(photons);
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(totals.energy_in[c], n);
            const double mean = totals.energy_out[c] / n;
            const double variance = totals.energy_out_squares[c] / n - mean * mean;
            const double standard_error = std::sqrt(variance / n);
            EXPECT_GT(standard_error, 1e-4);  // the spread of one photon's energy is real
            EXPECT_NEAR(mean, expected[c], 4.0 * standard_error) << "channel " << c;
        }
    }
}

// Photon i's stream depends on the seed and i alone; stratified, its first
// draw is (i + u) / N with u the plain first draw of the same stream.
TEST(PhotonStream, StreamsDependOnSeedAndIndexOnly) {
    const uint64_t count = 1000;
    for (uint64_t i : {0ull, 1ull, 499ull, 999ull}) {
        const PhotonDraws plain = photon_draws(9, i, count, Sampling::random);
        const PhotonDraws again = photon_draws(9, i, 5 * count, Sampling::random);
        const PhotonDraws stratified = photon_draws(9, i, count, Sampling::stratified);
        EXPECT_EQ(plain.first, again.first);
        EXPECT_EQ(plain.across, stratified.across);
        EXPECT_EQ(stratified.first, (static_cast<double>(i) + plain.first) / count);
        EXPECT_GE(stratified.first, static_cast<double>(i) / count);
        EXPECT_LT(stratified.first, static_cast<double>(i + 1) / count);
        EXPECT_NE(plain.first, photon_draws(10, i, count, Sampling::random).first);
        EXPECT_NE(plain.first, photon_draws(9, i + 1, count, Sampling::random).first);
    }
}

// In the last stratum, a u within a rounding of 1 takes (N - 1 + u) to N
// itself; the draw stays below 1, at the largest double below it. The
// rounding reaches further from 1 the larger N is.
TEST(PhotonStream, TheLastStratumStaysBelowOne) {
    const double below_one = 0x1.fffffffffffffp-1;
    struct LastStratum {
        uint64_t count;
        double u;
    };
    const LastStratum cases[] = {
        {2, below_one},  // N - 2^-53 ties to N, even
        {3, below_one},
        {200000, 1.0 - 0x1p-40},  // within half the spacing of doubles near 200000, 2^-35
        {1ull << 40, 1.0 - 0x1p-14},
    };
    for (const LastStratum& c : cases) {
        EXPECT_EQ(bits(stratified_draw(c.count - 1, c.u, c.count)), bits(below_one))
            << "N " << c.count;
    }
}

// The table and the picture come out the same, to the bit, on one thread and
// on several.
TEST(PrismRun, TheSameSeedGivesTheSameRunOnAnyNumberOfThreads) {
    const SceneSetup setup = make_setup(kCrownGlass);
    const RunResult one = run(setup, 50000, Sampling::stratified, 1);
    const RunResult four = run(setup, 50000, Sampling::stratified, 4);
    EXPECT_EQ(std::memcmp(&one.totals, &four.totals, sizeof one.totals), 0);
    EXPECT_EQ(one.white.image.rgb, four.white.image.rgb);
    EXPECT_EQ(one.white.screen, four.white.screen);
    const RunResult other_seed =
        run_scene({&setup, 50000, 43, Sampling::stratified, 4, 160, 90, nullptr});
    EXPECT_NE(one.white.image.rgb, other_seed.white.image.rgb);
}

}  // namespace
