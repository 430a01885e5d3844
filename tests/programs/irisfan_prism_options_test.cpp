// SPDX-License-Identifier: Apache-2.0
// Where the run's five parameters come from: the default glass, a catalogue
// glass by name, and parameters given one by one, which win.
#include <gtest/gtest.h>

#include <cstring>

#include "programs/irisfan_prism_options.h"
#include "tests/support/float_bits.h"

namespace {

bool resolve(std::vector<const char*> args, irisfan_params* params, std::string* error) {
    args.insert(args.begin(), "irisfan-prism");
    PrismOptions options;
    return parse_prism_options(static_cast<int>(args.size()), args.data(), &options, error) ==
               Parsed::go_on &&
           resolve_params(options, params, error);
}

// --glass and --white reach the glass: dense flint's indices (between its
// index at 700 and at 400 nm, 1.77 and 1.85, far from the default crown's
// 1.51), and the boosts of the balance's closed form (glass/white_balance.h):
// at K = 0.65, bm = 10K - 2 = 4.5, bc = bm/3 - 1.5 = 0, by = 10K - 2.5 - bm/3
// = 2.5. A parameter given by name wins over the glass's.
TEST(PrismOptions, GlassGivesAllFiveAndNamedParametersWin) {
    irisfan_params glass{};
    std::string error;
    ASSERT_TRUE(resolve({"--glass", "dense-flint", "--white", "0.65"}, &glass, &error)) << error;
    EXPECT_GT(glass.ior_red, 1.77f);
    EXPECT_LT(glass.ior_red, glass.ior_magenta);
    EXPECT_LT(glass.ior_magenta, 1.85f);
    EXPECT_EQ(bits(glass.boost_yellow), bits(2.5f));
    EXPECT_EQ(bits(glass.boost_cyan), bits(0.0f));
    EXPECT_EQ(bits(glass.boost_magenta), bits(4.5f));

    irisfan_params params{};
    ASSERT_TRUE(resolve({"--boost-cyan", "3", "--glass", "dense-flint", "--white", "0.65"}, &params,
                        &error));
    EXPECT_EQ(bits(params.boost_cyan), bits(3.0f));
    EXPECT_EQ(bits(params.ior_magenta), bits(glass.ior_magenta));
    EXPECT_EQ(bits(params.boost_magenta), bits(4.5f));
}

// Without --white the glass is balanced to K = 1: bm = 8, bc = 8/3 - 1.5,
// by = 7.5 - 8/3.
TEST(PrismOptions, GlassWithoutWhiteIsBalancedToOne) {
    irisfan_params params{};
    std::string error;
    ASSERT_TRUE(resolve({"--glass", "crown"}, &params, &error)) << error;
    EXPECT_EQ(bits(params.boost_yellow), bits(4.8333335f));
    EXPECT_EQ(bits(params.boost_cyan), bits(1.1666666f));
    EXPECT_EQ(bits(params.boost_magenta), bits(8.0f));
}

}  // namespace

namespace {

// "min" is read without regard to case, as glass names are.
TEST(PrismOptions, MinIsReadInAnyCase) {
    for (const char* min : {"min", "MIN", "Min"}) {
        PrismOptions options;
        std::string text;
        const char* angle[] = {"irisfan-prism", "--incidence", "30"};
        ASSERT_EQ(parse_prism_options(3, angle, &options, &text), Parsed::go_on) << text;
        EXPECT_FALSE(options.incidence_min);
        const char* given[] = {"irisfan-prism", "--incidence", min};
        ASSERT_EQ(parse_prism_options(3, given, &options, &text), Parsed::go_on) << text;
        EXPECT_TRUE(options.incidence_min) << min;
    }
}

}  // namespace
