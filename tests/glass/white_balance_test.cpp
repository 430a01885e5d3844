// SPDX-License-Identifier: Apache-2.0
// White balance: the closed form, and the mean energy the real library gives a
// million white photons with the command's boosts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "glass/white_balance.h"
#include "irisfan/params.h"
#include "standin/host_seam.h"
#include "standin/shader_library.h"
#include "tests/glass/energy_host.h"
#include "tests/programs/run_command.h"

namespace {

// Solving R = G = B = K from the three means (derivation in white_balance.h).
TEST(WhiteBalance, ClosedFormGivesTheBoostsOfTheKnownPoints) {
    // The rows lie on one line: each 0.3 of K moves yellow by 2, cyan by 1 and magenta by 3. From
    // 0.65 down to 0.35, {2.5, 0, 4.5} becomes {0.5, -1, 1.5}.
    struct Case {
        double white;
        Boosts boosts;
    } cases[] = {
        {1.0, {29.0 / 6.0, 7.0 / 6.0, 8.0}},  // conserves energy
        {0.65, {2.5, 0.0, 4.5}},              // the least K with no negative boost
        {0.35, {0.5, -1.0, 1.5}},             // boost_cyan at -1: the factor reaches 0 at cyan
    };
    for (const Case& c : cases) {
        const Boosts b = boosts_for_white(c.white);
        EXPECT_NEAR(b.yellow, c.boosts.yellow, 1e-12) << "K " << c.white;
        EXPECT_NEAR(b.cyan, c.boosts.cyan, 1e-12) << "K " << c.white;
        EXPECT_NEAR(b.magenta, c.boosts.magenta, 1e-12) << "K " << c.white;
    }
}

TEST(WhiteBalance, BalancedBoostsGiveKInEveryChannel) {
    // A round trip: mean_colour must undo boosts_for_white. The step adds up in binary, so k is
    // only near multiples of 0.05, which does no harm as each pass compares with k itself.
    for (double k = kLeastWhite; k <= 4.0; k += 0.05) {
        const Rgb mean = mean_colour(boosts_for_white(k));
        EXPECT_NEAR(mean.r, k, 1e-12);
        EXPECT_NEAR(mean.g, k, 1e-12);
        EXPECT_NEAR(mean.b, k, 1e-12);
    }
    // The demo's boosts (1, 2, 4) come out bluish.
    const Rgb bluish = mean_colour({1.0, 2.0, 4.0});
    EXPECT_NEAR(bluish.r, 29.0 / 60.0, 1e-12);
    EXPECT_NEAR(bluish.g, 0.70, 1e-12);
    EXPECT_NEAR(bluish.b, 49.0 / 60.0, 1e-12);
}

// The five parameters the command prints with --format pairs.
bool command_params(const std::vector<std::string>& arguments, irisfan_params* params) {
    std::vector<std::string> args = arguments;
    args.insert(args.end(), {"--format", "pairs"});
    const CommandResult run = run_command(IRISFAN_GLASS_PATH, args);
    // EXPECT rather than ASSERT, which cannot return from a function with a result. After a failed
    // run the parse below still decides between true and false.
    EXPECT_EQ(run.exit_code, 0) << run.err;
    std::istringstream lines(run.out);
    for (const IrisfanParameter& parameter : kIrisfanParameters) {
        std::string name, value;
        // Names must come in the order of kIrisfanParameters, so a missing, renamed or reordered
        // pair fails here instead of filling the wrong field.
        if (!(lines >> name >> value) || name != parameter.name) {
            ADD_FAILURE() << "unexpected pairs output:\n" << run.out;
            return false;
        }
        // Parsed straight to float, so the printed text is rounded once.
        params->*parameter.field = std::strtof(value.c_str(), nullptr);
    }
    return true;
}

TEST(WhiteBalance, MillionWhitePhotonsThroughTheLibraryKeepTheirMeanColour) {
    ShaderLibrary library;
    std::string error;
    ASSERT_TRUE(load_shader_library(IRISFAN_LIBRARY_PATH, &library, &error)) << error;
    // Set before the first photon, so that the library looks up its host functions in this test's
    // own module.
    ASSERT_EQ(library.set_module_handle(standin_self_module()), 0);

    struct Case {
        std::vector<std::string> arguments;
        Rgb mean;  // expected mean outgoing energy per channel
    } cases[] = {
        {{"crown", "--white", "1"}, {1.0, 1.0, 1.0}},
        {{"crown", "--white", "0.65"}, {0.65, 0.65, 0.65}},
        {{"diamond", "--white", "2.5"}, {2.5, 2.5, 2.5}},
        {{"crown", "--boosts", "0", "0", "0"}, {0.25, 0.40, 0.35}},
        {{"dense-flint", "--boosts", "1", "2", "4"}, {29.0 / 60.0, 0.70, 49.0 / 60.0}},
    };
    const size_t photons = 1000000;
    for (const Case& c : cases) {
        const std::string label = ::testing::PrintToString(c.arguments);
        irisfan_params params{};
        ASSERT_TRUE(command_params(c.arguments, &params)) << label;
        ShaderDescriptor shader{};
        RenderState state{};
        state.current_shader = &shader;
        state.ray_type = 13;
        // A new host for each case keeps one case's energies out of the next one's tally. The
        // scope is declared after it and so ends before the host is destroyed.
        EnergyHost host(photons, 4);
        const ScopedThreadHost scope(&host);
        for (size_t i = 0; i < photons; ++i) {
            // Built anew for each photon, because the library gets a pointer it could write
            // through.
            Color white = {1.0f, 1.0f, 1.0f, 0.0f};
            library.irisfan(&white, &state, &params);
        }
        const EnergyTally& tally = host.tally;
        // One draw and one ray sent per photon; otherwise dividing by n below would not give the
        // mean per photon.
        ASSERT_EQ(tally.draws, photons) << label;
        ASSERT_EQ(tally.sent, photons) << label;
        const double n = static_cast<double>(photons);
        EXPECT_NEAR(tally.r / n, c.mean.r, 1e-3) << label;
        EXPECT_NEAR(tally.g / n, c.mean.g, 1e-3) << label;
        EXPECT_NEAR(tally.b / n, c.mean.b, 1e-3) << label;
        // The means alone could hide a negative energy that larger ones make up for.
        EXPECT_GE(tally.lowest, 0.0f) << label;
    }
    unload_shader_library(&library);
}

}  // namespace
