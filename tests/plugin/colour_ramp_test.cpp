// The spectral split of white photons and the re-estimate of coloured ones,
// bit for bit, through the loaded library. Each expected float is written as
// the shortest decimal that reads back as it; each is derived from the rules:
// weights from s = 2.5t per piece, the factor from the boost pieces, the index
// linear in t, every intermediate in double and one rounding at the end.
#include <cmath>
#include <limits>

#include "tests/support/library_fixture.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

void expect_same_bits(const Color& actual, const Color& expected) {
    EXPECT_EQ(bits(actual.r), bits(expected.r)) << actual.r << " against " << expected.r;
    EXPECT_EQ(bits(actual.g), bits(expected.g)) << actual.g << " against " << expected.g;
    EXPECT_EQ(bits(actual.b), bits(expected.b)) << actual.b << " against " << expected.b;
}

using ColourRampTest = LibraryTest;

struct SplitCase {
    double t;  // the double nearest the decimal, as mi_random returns it
    float index;
    Color outgoing;
};

// ior_red 1.5, ior_magenta 1.7, boosts (1, 2, 4), incoming energy (1, 1, 1).
TEST_F(ColourRampTest, WhitePhotonSplitTable) {
    const SplitCase cases[] = {
        {0.0, 1.5f, {1, 0, 0, 0}},
        {0.1, 1.52f, {1.125f, 0.375f, 0, 0}},
        {0.2, 1.54f, {1, 1, 0, 0}},
        {0.3, 1.5600001f, {0.375f, 1.125f, 0, 0}},
        {0.4, 1.58f, {0, 1, 0, 0}},
        {0.5, 1.6f, {0, 1.5f, 0.5f, 0}},
        {0.6, 1.62f, {0, 1.5f, 1.5f, 0}},
        {0.7, 1.64f, {0, 0.5f, 1.5f, 0}},
        {0.8, 1.6600001f, {0, 0, 1, 0}},
        {0.9, 1.6800001f, {0.75f, 0, 2.25f, 0}},
        {0.9999999999, 1.7f, {2.5f, 0, 2.5f, 0}},
        {1.0, 1.7f, {0, 0, 0, 0}},  // the factor drops to 0 at 1.0
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.t);
        const PhotonTrace photon = trace({1, 1, 1, 0}, c.t);
        EXPECT_EQ(photon.random_calls, 1u);
        EXPECT_EQ(bits(photon.ior_in), bits(1.0f));
        EXPECT_EQ(bits(photon.ior_out), bits(c.index));
        expect_same_bits(photon.outgoing, c.outgoing);
    }
}

TEST_F(ColourRampTest, EachChannelScalesItsOwnIncomingChannel) {
    expect_same_bits(trace({3, 3, 3, 0}, 0.3).outgoing, {1.125f, 3.375f, 0, 0});
    expect_same_bits(trace({3, 3, 3, 0}, 0.9).outgoing, {2.25f, 0, 6.75f, 0});
    // Negative white energy is not clamped: weights (0.25, 0, 0.75), factor 3.
    expect_same_bits(trace({-2, -2, -2, 0}, 0.9).outgoing, {-1.5f, -0.0f, -4.5f, 0});
}

// With every boost 0 the factor is 1 below 1.0, so the energy sent on from
// (1, 1, 1) is the weights themselves. The thresholds are the doubles nearest
// 0.4 and 0.8: a t a hair above belongs to the piece above.
TEST_F(ColourRampTest, WeightsAtTheThresholds) {
    params.boost_yellow = params.boost_cyan = params.boost_magenta = 0.0f;
    const struct {
        double t;
        Color weights;
    } cases[] = {
        {0.3999999999, {2.5000002e-10f, 1, 0, 0}},
        {0.4, {0, 1, 0, 0}},
        {0.4000000001, {0, 1, 2.5000002e-10f, 0}},
        {0.40000000000000002, {0, 1, 0, 0}},
        {0.4000000059604645, {0, 1, 1.4901161e-08f, 0}},  // 0.4f: above the double 0.4
        {0.7999999999, {0, 2.5000002e-10f, 1, 0}},
        {0.8, {0, 0, 1, 0}},
        {0.8000000001, {2.5000002e-10f, 0, 1, 0}},
        {0.99999999, {0.49999997f, 0, 0.5f, 0}},
        {2.0, {3, 0, -2, 0}},  // not clamped; the factor is 0 here anyway
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        const PhotonTrace photon = trace({1, 1, 1, 0}, c.t);
        if (c.t >= 1.0) {
            expect_same_bits(photon.outgoing, {0, 0, -0.0f, 0});
        } else {
            expect_same_bits(photon.outgoing, c.weights);
        }
    }
}

// Energy 1 at 0, 0.4 and 0.8, 1 + boost at 0.2 and 0.6, towards 1 + boost
// just below 1, and 0 from 1.0 upwards; the pieces agree at their borders.
TEST_F(ColourRampTest, FactorPieces) {
    params = {1.5f, 1.7f, 0.5f, -3.0f, 8.0f};
    const struct {
        double t;
        float green_or_blue;  // channel that carries the energy there
        bool green;
    } cases[] = {
        {0.2, 0.75f, true},    // 0.5 weight x 1.5
        {0.4, 1.0f, true},     // factor 1
        {0.5, -0.375f, true},  // weight 0.75, factor (2.5 - 2) x -3 + 1 = -0.5
        {0.6, -1.0f, true},    // weight 0.5, factor -2
        {0.8, 1.0f, false},    // factor 1
        {0.9, 3.75f, false},   // weight 0.75, factor 5
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        const Color out = trace({1, 1, 1, 0}, c.t).outgoing;
        EXPECT_EQ(bits(c.green ? out.g : out.b), bits(c.green_or_blue));
    }
}

TEST_F(ColourRampTest, NonFiniteDraws) {
    // NaN falls in the lowest piece: NaN red and green weights, factor and
    // index; blue weight +0, so blue goes on as 0.
    const PhotonTrace nan = trace({1, 1, 1, 0}, std::nan(""));
    EXPECT_TRUE(std::isnan(nan.ior_out));
    EXPECT_TRUE(std::isnan(nan.outgoing.r));
    EXPECT_TRUE(std::isnan(nan.outgoing.g));
    EXPECT_TRUE(std::isnan(nan.outgoing.b));  // 0 x 1 x NaN
    // +inf: top piece, factor 0; inf x 0 is NaN for red, blue -inf x 0 too.
    const PhotonTrace inf = trace({1, 1, 1, 0}, std::numeric_limits<double>::infinity());
    EXPECT_EQ(bits(inf.ior_out), bits(kInf));
    // -inf: lowest piece; index -inf since ior_magenta > ior_red.
    const PhotonTrace minus_inf = trace({1, 1, 1, 0}, -std::numeric_limits<double>::infinity());
    EXPECT_EQ(bits(minus_inf.ior_out), bits(-kInf));
}

// A split photon that comes back coloured is placed on the ramp again. With
// ior_red 0 and ior_magenta 1 the index is the estimate itself, bit for bit.
TEST_F(ColourRampTest, RoundTripThroughTheRamp) {
    params = {0.0f, 1.0f, 0.0f, 0.0f, 0.0f};
    const struct {
        double t;
        Color colour;
        float estimate;
    } cases[] = {
        {0.0, {1, 0, 0, 0}, 0.0f},
        {0.1, {0.75f, 0.25f, 0, 0}, 0.0666666701f},
        {0.2, {0.5f, 0.5f, 0, 0}, 0.200000003f},
        {0.3, {0.25f, 0.75f, 0, 0}, 0.333333343f},
        {0.4, {0, 1, 0, 0}, 0.400000006f},
        {0.5, {0, 0.75f, 0.25f, 0}, 0.466666669f},
        {0.6, {0, 0.5f, 0.5f, 0}, 0.600000024f},
        {0.7, {0, 0.25f, 0.75f, 0}, 0.733333349f},
        {0.8, {0, 0, 1, 0}, 0.800000012f},
        {0.9, {0.25f, 0, 0.75f, 0}, 0.866666675f},
        {0.99999999, {0.49999997f, 0, 0.5f, 0}, 1.0f},
        {0.9999999999, {0.5f, 0, 0.5f, 0}, 0.0f},  // red and blue tie: red stays
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        const Color colour = trace({1, 1, 1, 0}, c.t).outgoing;
        expect_same_bits(colour, c.colour);
        const PhotonTrace again = trace(colour);
        EXPECT_EQ(again.random_calls, 0u);
        EXPECT_EQ(bits(again.ior_out), bits(c.estimate));
    }
}

TEST_F(ColourRampTest, EstimateOfOtherColours) {
    params = {0.0f, 1.0f, 0.0f, 0.0f, 0.0f};
    const struct {
        Color colour;
        float estimate;
    } cases[] = {
        {{1, 1, 0, 0}, 0.200000003f},
        {{0, 1, 1, 0}, 0.600000024f},
        {{1, 0, 1, 0}, 0.0f},
        {{0.5f, 1, 0.5f, 0}, 0.5f},
        {{0.50001f, 1, 0.5f, 0}, 0.299998015f},  // 0.4 - 0.2 x 0.50001
        {{0.5f, 0.5f, 1, 0}, 0.900000036f},
        {{1, 0, 0.9f, 0}, 0.0f},
        {{2, 1, 0, 0}, 0.100000001f},
        {{-1, -2, -3, 0}, 0.400000006f},
        {{0, -1, -2, 0}, -kInf},
        {{kNaN, 1, 0, 0}, 0.400000006f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.colour.r << ", " << c.colour.g << ", " << c.colour.b);
        EXPECT_EQ(bits(trace(c.colour).ior_out), bits(c.estimate));
    }
    // Zero maximum with a zero neighbour, and a NaN blue: NaN estimates.
    EXPECT_TRUE(std::isnan(trace({0, 0, -1, 0}).ior_out));
    EXPECT_TRUE(std::isnan(trace({1, 0, kNaN, 0}).ior_out));
}

// No channel above the starting maximum (about -1e36): no formula applies,
// and the photon is placed at 0, the red end.
TEST_F(ColourRampTest, ColourWithoutDominantChannelIsPlacedAtRed) {
    params = {1.25f, 1.75f, 0.0f, 0.0f, 0.0f};
    const float floor = -1e36f;
    const Color cases[] = {
        {-kInf, -kInf, -1e37f, 0},
        {floor, floor, -kInf, 0},
        {kNaN, -kInf, -1e37f, 0},
        {-kInf, floor, -3e38f, 0},
    };
    for (const Color& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.r << ", " << c.g << ", " << c.b);
        const PhotonTrace photon = trace(c);
        EXPECT_EQ(photon.random_calls, 0u);
        EXPECT_EQ(bits(photon.ior_out), bits(1.25f));
    }
}

}  // namespace
