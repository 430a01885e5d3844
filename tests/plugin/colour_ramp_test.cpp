// SPDX-License-Identifier: Apache-2.0
// The spectral split of white photons and the re-estimate of coloured ones,
// bit for bit, through the loaded library. Each expected float is written as
// the shortest decimal that reads back as it; each is derived from the rules:
// weights from s = 2.5t per piece, the factor from the boost pieces, the index
// linear in t, every intermediate in double and one rounding at the end.
#include <cmath>
#include <iomanip>
#include <limits>

#include "glass/ramp_hues.h"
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
        // Where the float nearest t would give another index (1.5241 and
        // 1.5261201): the index is formed from the double t.
        {0.1205, 1.5241001f, {1.1197469f, 0.48275313f, 0, 0}},  // factor 1.6025
        {0.1306, 1.52612f, {1.1132956f, 0.5397045f, 0, 0}},     // factor 1.653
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
        const SeenByHost photon = see({1, 1, 1, 0}, c.t);
        EXPECT_EQ(photon.random_calls, 1u);
        EXPECT_EQ(bits(photon.ior_in), bits(1.0f));
        EXPECT_EQ(bits(photon.ior_out), bits(c.index));
        expect_same_bits(photon.outgoing, c.outgoing);
    }
}

// The glass tool compares the ramp's pure hues with real light by the colours
// it takes them to be (glass/ramp_hues.h): with no boost, a white photon of
// energy (1, 1, 1) leaves with exactly that colour at each hue's t. Magenta's
// is the ramp's just below 1, since from 1.0 on the factor is 0.
TEST_F(ColourRampTest, PureHuesAreTheColoursTheGlassToolTakes) {
    params = {1.5f, 1.7f, 0.0f, 0.0f, 0.0f};
    for (const RampHue& hue : kRampHues) {
        SCOPED_TRACE(hue.name);
        const double t = hue.t < 1.0 ? hue.t : 0.9999999999;
        const SeenByHost photon = see({1, 1, 1, 0}, t);
        expect_same_bits(photon.outgoing,
                         {static_cast<float>(hue.colour.r), static_cast<float>(hue.colour.g),
                          static_cast<float>(hue.colour.b), 0.0f});
    }
}

// Each outgoing channel is its weight times its own incoming channel times
// the factor (ior_red 1.5, ior_magenta 1.7, boosts (1, 2, 4)).
TEST_F(ColourRampTest, EachChannelScalesItsOwnIncomingChannel) {
    const struct {
        Color incoming;
        double t;
        Color outgoing;
    } cases[] = {
        {{3, 3, 3, 0}, 0.3, {1.125f, 3.375f, 0, 0}},  // weights (0.25, 0.75, 0), factor 1.5
        {{3, 3, 3, 0}, 0.9, {2.25f, 0, 6.75f, 0}},    // weights (0.25, 0, 0.75), factor 3
        // Negative white energy is not clamped.
        {{-2, -2, -2, 0}, 0.9, {-1.5f, -0.0f, -4.5f, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        expect_same_bits(see(c.incoming, c.t).outgoing, c.outgoing);
    }
}

// With every boost 0 the factor is 1 below 1.0, so the energy sent on from
// (1, 1, 1) is the weights themselves; from 1.0 on the factor is 0, and only
// the signs of the weights show, in the signs of the zeros sent on. The
// thresholds are the doubles nearest 0.4 and 0.8: a t a hair above belongs
// to the piece above. t is not clamped at either end.
TEST_F(ColourRampTest, WeightsAtTheThresholdsAndPastTheEnds) {
    params.boost_yellow = params.boost_cyan = params.boost_magenta = 0.0f;
    const struct {
        double t;
        Color outgoing;
    } cases[] = {
        {-0.5, {2.25f, -1.25f, 0, 0}},  // s = -1.25: weights 1 - s and s
        {0.3999999999, {2.5000002e-10f, 1, 0, 0}},
        {0.4, {0, 1, 0, 0}},
        {0.4000000001, {0, 1, 2.5000002e-10f, 0}},
        {0.40000000000000002, {0, 1, 0, 0}},
        {0.4000000059604645, {0, 1, 1.4901161e-08f, 0}},  // 0.4f: above the double 0.4
        {0.7999999999, {0, 2.5000002e-10f, 1, 0}},
        {0.8, {0, 0, 1, 0}},
        {0.8000000001, {2.5000002e-10f, 0, 1, 0}},
        {0.99999999, {0.49999997f, 0, 0.5f, 0}},
        {2.0, {0, 0, -0.0f, 0}},  // weights (3, 0, -2) times the factor 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        expect_same_bits(see({1, 1, 1, 0}, c.t).outgoing, c.outgoing);
    }
}

// Energy 1 at 0, 0.4 and 0.8, 1 + boost at 0.2 and 0.6, towards 1 + boost
// just below 1, and 0 from 1.0 upwards; at each border the double just below
// it gives what the border gives, so the pieces agree there.
TEST_F(ColourRampTest, FactorPieces) {
    params = {1.5f, 1.7f, 0.5f, -3.0f, 8.0f};
    const struct {
        double t;
        float Color::*channel;  // the one that shows the factor there
        float energy;
    } cases[] = {
        {0.0, &Color::r, 1.0f},                        // weight 1, factor 1
        {std::nextafter(0.2, 0.0), &Color::g, 0.75f},  // weight 0.5, factor 1.5
        {0.2, &Color::g, 0.75f},                       // weight 0.5, factor 1 + 0.5
        {std::nextafter(0.4, 0.0), &Color::g, 1.0f},
        {0.4, &Color::g, 1.0f},     // weight 1, factor 1
        {0.5, &Color::g, -0.375f},  // weight 0.75, factor (2.5 - 2) x -3 + 1 = -0.5
        {std::nextafter(0.6, 0.0), &Color::g, -1.0f},
        {0.6, &Color::g, -1.0f},  // weight 0.5, factor 1 - 3
        {std::nextafter(0.8, 0.0), &Color::b, 1.0f},
        {0.8, &Color::b, 1.0f},           // weight 1, factor 1
        {0.9, &Color::b, 3.75f},          // weight 0.75, factor 5
        {0.9999999999, &Color::b, 4.5f},  // weight 0.5, factor 9 to a float: 1 + 8
        {1.0, &Color::b, 0.0f},           // weight 0.5, factor 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        const Color out = see({1, 1, 1, 0}, c.t).outgoing;
        EXPECT_EQ(bits(out.*c.channel), bits(c.energy));
    }
}

// The factor's thresholds are the doubles nearest 0.2, 0.4, 0.6 and 0.8 too,
// not the floats above them: a t between the two belongs to the piece above.
// With a boost of -1 the factor is 0 at yellow and cyan, and the sign of what
// is left of it there tells the two pieces apart.
TEST_F(ColourRampTest, FactorThresholdsAreDoublesNotFloats) {
    const struct {
        double t;
        float boost_yellow, boost_cyan, boost_magenta;
        float Color::*channel;
        float energy;  // weight x factor, from the piece above the threshold
    } cases[] = {
        // (2 - 5t) x -1 + 1 = 2.220446e-16, weight 0.5; below 0.2, -2.220446e-16.
        {std::nextafter(0.2, 1.0), -1, -1, -1, &Color::g, 1.110223e-16f},
        // 0.2f is 0.20000000298...: (2 - 5t) x -1 + 1 = 1.4901161e-08.
        {std::nextafter(static_cast<double>(0.2f), 0.0), -1, -1, -1, &Color::g, 7.450581e-09f},
        // (5t - 2) x -3 + 1 = 0.99999994 to a float, weight 2 - s = 1 to a float.
        {std::nextafter(static_cast<double>(0.4f), 0.0), 0.5f, -3, 8, &Color::g, 0.99999994f},
        // (4 - 5t) x -1 + 1 = 4.440892e-16, weight 0.5.
        {std::nextafter(0.6, 1.0), -1, -1, -1, &Color::g, 2.220446e-16f},
        {std::nextafter(static_cast<double>(0.6f), 0.0), -1, -1, -1, &Color::g, 5.9604638e-08f},
        // (5t - 4) x -1 + 1 = 0.99999994 to a float, weight 3 - s, nearly 1.
        {std::nextafter(static_cast<double>(0.8f), 0.0), -1, -1, -1, &Color::b, 0.99999994f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::setprecision(17) << c.t);
        params = {1.5f, 1.7f, c.boost_yellow, c.boost_cyan, c.boost_magenta};
        const Color out = see({1, 1, 1, 0}, c.t).outgoing;
        EXPECT_EQ(bits(out.*c.channel), bits(c.energy));
    }
}

TEST_F(ColourRampTest, NonFiniteDraws) {
    // NaN falls in the lowest piece: NaN red and green weights, factor and
    // index. The blue weight is +0, but times the NaN factor blue goes on as
    // a NaN too.
    const SeenByHost nan = see({1, 1, 1, 0}, std::nan(""));
    EXPECT_TRUE(std::isnan(nan.ior_out));
    EXPECT_TRUE(std::isnan(nan.outgoing.r));
    EXPECT_TRUE(std::isnan(nan.outgoing.g));
    EXPECT_TRUE(std::isnan(nan.outgoing.b));
    // +inf: the top piece. Weights (inf, 0, -inf), factor 0: red and blue
    // are inf x 0 and -inf x 0, NaNs, green 0; the index is inf, since
    // ior_magenta > ior_red.
    const SeenByHost inf = see({1, 1, 1, 0}, std::numeric_limits<double>::infinity());
    EXPECT_EQ(bits(inf.ior_out), bits(kInf));
    EXPECT_TRUE(std::isnan(inf.outgoing.r));
    EXPECT_EQ(bits(inf.outgoing.g), bits(0.0f));
    EXPECT_TRUE(std::isnan(inf.outgoing.b));
    // -inf: the lowest piece. Weights (inf, -inf, 0), factor -inf x 1 x 5 +
    // 1 = -inf: red -inf, green inf, blue 0 x -inf, a NaN; the index -inf.
    const SeenByHost minus_inf = see({1, 1, 1, 0}, -std::numeric_limits<double>::infinity());
    EXPECT_EQ(bits(minus_inf.ior_out), bits(-kInf));
    EXPECT_EQ(bits(minus_inf.outgoing.r), bits(-kInf));
    EXPECT_EQ(bits(minus_inf.outgoing.g), bits(kInf));
    EXPECT_TRUE(std::isnan(minus_inf.outgoing.b));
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
        const Color colour = see({1, 1, 1, 0}, c.t).outgoing;
        expect_same_bits(colour, c.colour);
        const SeenByHost again = see(colour);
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
        // Ties of negative channels, where the neighbouring formulas part:
        // red keeps its tie with green (0.2 x g', not 0.4 + 0.2 x b' = 1), and
        // green its tie with blue (0.4 - 0.2 x r', not 0.8 + 0.2 x r' = 1.4).
        {{-1, -1, -3, 0}, 0.200000003f},
        {{-3, -1, -1, 0}, -0.200000003f},
        {{0, -1, -2, 0}, -kInf},
        {{kNaN, 1, 0, 0}, 0.400000006f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.colour.r << ", " << c.colour.g << ", " << c.colour.b);
        EXPECT_EQ(bits(see(c.colour).ior_out), bits(c.estimate));
    }
    // Zero maximum with a zero neighbour, and a NaN blue: NaN estimates.
    EXPECT_TRUE(std::isnan(see({0, 0, -1, 0}).ior_out));
    EXPECT_TRUE(std::isnan(see({1, 0, kNaN, 0}).ior_out));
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
        const SeenByHost photon = see(c);
        EXPECT_EQ(photon.random_calls, 0u);
        EXPECT_EQ(bits(photon.ior_out), bits(1.25f));
    }
}

}  // namespace
