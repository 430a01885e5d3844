// The white split, bit for bit, against the rules written out the plain way:
// one branch per piece, every intermediate in double, one rounding per value.
// The library chooses its pieces without branches, so this sweeps the draws
// where such a choice can slip: each threshold and its neighbouring doubles,
// signed zeros, NaNs with payloads, infinities, subnormals, values past both
// ends, and many uniform draws.
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "tests/support/library_fixture.h"

namespace {

struct Split {
    float ior;
    Color outgoing;
};

Split reference_split(double t, const irisfan_params& p, const Color& in) {
    const double s = 2.5 * t;
    float r, g, b;
    if (t >= 0.8) {
        r = static_cast<float>(s - 2.0), g = 0.0f, b = static_cast<float>(3.0 - s);
    } else if (t >= 0.4) {
        r = 0.0f, g = static_cast<float>(2.0 - s), b = static_cast<float>(s - 1.0);
    } else {
        r = static_cast<float>(1.0 - s), g = static_cast<float>(s), b = 0.0f;
    }
    const double y = p.boost_yellow, c = p.boost_cyan, m = p.boost_magenta;
    float factor;
    if (t >= 1.0) {
        factor = 0.0f;
    } else if (t >= 0.8) {
        factor = static_cast<float>((5.0 * t - 4.0) * m + 1.0);
    } else if (t >= 0.6) {
        factor = static_cast<float>((4.0 - 5.0 * t) * c + 1.0);
    } else if (t >= 0.4) {
        factor = static_cast<float>((5.0 * t - 2.0) * c + 1.0);
    } else if (t >= 0.2) {
        factor = static_cast<float>((2.0 - 5.0 * t) * y + 1.0);
    } else {
        factor = static_cast<float>((t * y) * 5.0 + 1.0);
    }
    const double red = p.ior_red;
    const auto channel = [factor](float weight, float incoming) {
        return static_cast<float>(static_cast<double>(weight) * static_cast<double>(incoming) *
                                  static_cast<double>(factor));
    };
    return {static_cast<float>((static_cast<double>(p.ior_magenta) - red) * t + red),
            {channel(r, in.r), channel(g, in.g), channel(b, in.b), 0.0f}};
}

std::vector<double> draws() {
    std::vector<double> t;
    const double inf = std::numeric_limits<double>::infinity();
    for (double edge :
         {0.2, 0.4, 0.6, 0.8, 1.0, static_cast<double>(0.2f), static_cast<double>(0.4f),
          static_cast<double>(0.6f), static_cast<double>(0.8f), 0.0}) {
        double below = edge, above = edge;
        t.push_back(edge);
        for (int i = 0; i < 3; ++i) {
            below = std::nextafter(below, -inf);
            above = std::nextafter(above, inf);
            t.push_back(below);
            t.push_back(above);
        }
    }
    for (double special : {-0.0, inf, -inf, std::numeric_limits<double>::denorm_min(),
                           -std::numeric_limits<double>::denorm_min(), 1e-300, -0.3, 1.5, 1e300,
                           -1e300, 0.9999999999, 0.3999999999, 0.4000000001}) {
        t.push_back(special);
    }
    // NaNs of both signs with payloads: the payload passes through the
    // arithmetic, so a chosen operand that is not t's own NaN shows.
    for (uint64_t nan : {0x7FF8000000000000ull, 0xFFF8000000000000ull, 0x7FF800000000ABCDull,
                         0xFFFC000000001234ull}) {
        t.push_back(double_from_bits(nan));
    }
    uint32_t x = 2463534242u;  // xorshift32, a fixed sequence
    for (int i = 0; i < 4000; ++i) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        t.push_back(static_cast<double>(x) * 0x1p-32);
    }
    return t;
}

using SplitReferenceTest = LibraryTest;

TEST_F(SplitReferenceTest, EveryDrawGivesTheBitsOfThePlainRules) {
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        irisfan_params params;
        Color incoming;
    } cases[] = {
        {{1.5f, 1.7f, 1.0f, 2.0f, 4.0f}, {1, 1, 1, 0}},
        {{1.5f, 1.7f, 0.0f, 0.0f, 0.0f}, {3, 3, 3, 0}},
        {{2.4f, 1.3f, -3.0f, -0.5f, 7.25f}, {-2, -2, -2, 0}},            // falling index, negatives
        {{1.0f, 1.0f, 1e30f, -1e30f, 3e38f}, {1e30f, 1e30f, 1e30f, 0}},  // overflow to inf
        {{-0.0f, 0.0f, -0.0f, 0.0f, -0.0f}, {-0.0f, -0.0f, -0.0f, 0}},   // signed zeros
        {{1.5f, inf, inf, -inf, inf}, {1, 1, 1, 0}},
    };
    const std::vector<double> ts = draws();
    for (const auto& c : cases) {
        params = c.params;
        for (double t : ts) {
            const PhotonTrace seen = trace(c.incoming, t);
            const Split want = reference_split(t, c.params, c.incoming);
            // The default state enters the material: the index goes second.
            ASSERT_EQ(bits(seen.ior_out), bits(want.ior)) << "t = " << t;
            ASSERT_EQ(bits(seen.outgoing.r), bits(want.outgoing.r)) << "t = " << t;
            ASSERT_EQ(bits(seen.outgoing.g), bits(want.outgoing.g)) << "t = " << t;
            ASSERT_EQ(bits(seen.outgoing.b), bits(want.outgoing.b)) << "t = " << t;
        }
    }
}

}  // namespace
