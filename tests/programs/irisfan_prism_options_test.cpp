// SPDX-License-Identifier: Apache-2.0
// Where the run's five parameters come from: the default glass, a catalogue
// glass by name, and parameters given one by one, which win.
#include <gtest/gtest.h>

#include <cstring>

#include "glass/glass_params.h"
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

TEST(PrismOptions, GlassGivesAllFiveAndNamedParametersWin) {
    irisfan_params glass{};
    std::string error;
    ASSERT_TRUE(glass_shader_params("dense-flint", 0.65, &glass, &error)) << error;

    irisfan_params params{};
    ASSERT_TRUE(resolve({"--glass", "dense-flint", "--white", "0.65"}, &params, &error)) << error;
    for (const IrisfanParameter& parameter : kIrisfanParameters) {
        EXPECT_EQ(bits(params.*parameter.field), bits(glass.*parameter.field)) << parameter.name;
    }

    ASSERT_TRUE(resolve({"--boost-cyan", "3", "--glass", "dense-flint", "--white", "0.65"}, &params,
                        &error));
    EXPECT_EQ(bits(params.boost_cyan), bits(3.0f));
    EXPECT_EQ(bits(params.ior_magenta), bits(glass.ior_magenta));
}

TEST(PrismOptions, GlassWithoutWhiteIsBalancedToOne) {
    irisfan_params glass{};
    irisfan_params params{};
    std::string error;
    ASSERT_TRUE(glass_shader_params("crown", 1.0, &glass, &error)) << error;
    ASSERT_TRUE(resolve({"--glass", "crown"}, &params, &error)) << error;
    EXPECT_EQ(bits(params.boost_yellow), bits(glass.boost_yellow));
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
