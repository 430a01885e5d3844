// SPDX-License-Identifier: Apache-2.0
// irisfan-prism and irisfan-glass given the same bad input: the same refusal,
// word for word where the options are the same, and the same exit status.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/programs/run_command.h"

namespace {

using Arguments = std::vector<std::string>;

// irisfan-prism with its picture going to a folder of its own, which a
// refused run must leave empty.
CommandResult prism(const Arguments& arguments) {
    const std::string folder = make_temporary_folder();
    Arguments with_out = {"--out", folder + "/out.png"};
    with_out.insert(with_out.end(), arguments.begin(), arguments.end());
    CommandResult run = run_command(IRISFAN_PRISM_PATH, with_out);
    const std::vector<std::string> left = remove_folder(folder);
    EXPECT_TRUE(left.empty()) << left.front();
    return run;
}

CommandResult glass(const Arguments& arguments) {
    return run_command(IRISFAN_GLASS_PATH, arguments);
}

TEST(BothPrograms, RefuseTheSameBadInputAlike) {
    struct Case {
        Arguments prism;      // irisfan-prism's arguments
        Arguments glass;      // irisfan-glass's, the same bad input after what it needs
        const char* message;  // what both say after "PROGRAM: "
        const char* glass_message = nullptr;  // irisfan-glass's, where its option differs
    } cases[] = {
        // A value that is not a number, given either way; nor is hexadecimal,
        // nor infinity.
        {{"--glass", "crown", "--white", "abc"},
         {"crown", "--white", "abc"},
         "--white \"abc\": not a number"},
        {{"--glass", "crown", "--white=abc"},
         {"crown", "--white=abc"},
         "--white \"abc\": not a number"},
        {{"--ior-red", "0x1p0"},
         {"--ior-magenta", "1.5", "--ior-red", "0x1p0"},
         "--ior-red \"0x1p0\": not a number"},
        {{"--glass", "crown", "--white", "inf"},
         {"crown", "--white", "inf"},
         "--white \"inf\": not a number"},
        // Out of range: one range for an option in both programs.
        {{"--glass", "crown", "--white", "0.3"},
         {"crown", "--white", "0.3"},
         "--white \"0.3\": out of range, must be from 0.35 to 10.2"},
        // --white's upper limit: boost_magenta, 10K - 2, would pass 100.
        {{"--glass", "crown", "--white", "10.5"},
         {"crown", "--white", "10.5"},
         "--white \"10.5\": out of range, must be from 0.35 to 10.2"},
        {{"--glass", "crown", "--white", "1e30"},
         {"crown", "--white", "1e30"},
         "--white \"1e30\": out of range, must be from 0.35 to 10.2"},
        // One range for a boost, however it is given: below -1 the energy
        // turns negative.
        {{"--boost-magenta", "103"},
         {"crown", "--boosts", "0", "0", "103"},
         "--boost-magenta \"103\": out of range, must be from -1 to 100",
         "--boosts \"103\": out of range, must be from -1 to 100"},
        {{"--boost-yellow", "-100"},
         {"crown", "--boosts", "-100", "0", "0"},
         "--boost-yellow \"-100\": out of range, must be from -1 to 100",
         "--boosts \"-100\": out of range, must be from -1 to 100"},
        {{"--ior-magenta=4.5"},
         {"--ior-red", "1.5", "--ior-magenta=4.5"},
         "--ior-magenta \"4.5\": out of range, must be from 1 to 4"},
        // An option given twice, whatever its values: the one rule for repeats.
        {{"--glass", "crown", "--white", "1", "--white", "2"},
         {"crown", "--white", "1", "--white", "2"},
         "--white given twice"},
        {{"--glass", "crown", "--white=1", "--white", "1"},
         {"crown", "--white=1", "--white", "1"},
         "--white given twice"},
        {{"--quiet", "--quiet"}, {"--list", "--list"}, "--quiet given twice", "--list given twice"},
        // A missing value, an empty one, and an option where a value should be.
        {{"--glass", "crown", "--white"}, {"crown", "--white"}, "--white needs a value (K)"},
        {{"--glass", "crown", "--white="}, {"crown", "--white="}, "--white needs a value (K)"},
        {{"--ior-red", "--ior-magenta", "1.5"},
         {"--ior-red", "--ior-magenta", "1.5"},
         "--ior-red needs a value (X)"},
        // A flag given a value.
        {{"--quiet=yes"}, {"--list=yes"}, "--quiet takes no value", "--list takes no value"},
        // A value that is not one of those allowed.
        {{"--sampling", "even"},
         {"crown", "--format", "xml"},
         "--sampling \"even\": must be stratified or random",
         "--format \"xml\": must be table, pairs or json"},
        // Unknown options and unexpected arguments, also after "--", which
        // ends the options also right after an option's value.
        {{"--colour", "red"}, {"crown", "--colour", "red"}, "unknown option \"--colour\""},
        {{"--colour=red"}, {"crown", "--colour=red"}, "unknown option \"--colour\""},
        {{"stray"}, {"crown", "stray"}, "unexpected argument \"stray\""},
        {{"--", "--quiet"},
         {"crown", "--", "--list"},
         "unexpected argument \"--quiet\"",
         "unexpected argument \"--list\""},
        {{"--glass", "crown", "--white", "1", "--", "--quiet"},
         {"crown", "--white", "1", "--", "--list"},
         "unexpected argument \"--quiet\"",
         "unexpected argument \"--list\""},
        // An option that needs another.
        {{"--white", "1"},
         {"--ior-red", "1.5"},
         "--white requires --glass",
         "--ior-red requires --ior-magenta"},
    };
    for (const Case& c : cases) {
        const std::string label = ::testing::PrintToString(c.prism);
        const CommandResult by_prism = prism(c.prism);
        const CommandResult by_glass = glass(c.glass);
        const std::string glass_message = c.glass_message != nullptr ? c.glass_message : c.message;
        EXPECT_EQ(by_prism.err, "irisfan-prism: " + std::string(c.message) + " (see --help)\n")
            << label;
        EXPECT_EQ(by_glass.err, "irisfan-glass: " + glass_message + " (see --help)\n") << label;
        EXPECT_EQ(by_prism.exit_code, 2) << label;
        EXPECT_EQ(by_glass.exit_code, 2) << label;
        EXPECT_EQ(by_prism.out, "") << label;
        EXPECT_EQ(by_glass.out, "") << label;
    }
}

// A catalogue glass's index taken where its formula is extrapolated: both
// programs go on, and warn with the formula's range.
TEST(BothPrograms, WarnOfAGlassFormulaExtrapolated) {
    const char* const warning =
        "diamond's formula is given for 225 to 644 nm: at 700 nm its index is extrapolated\n";
    const std::string folder = make_temporary_folder();
    const Arguments by_wavelengths = {"--glass", "diamond", "--indices", "wavelengths"};
    Arguments arguments = {"--photons", "1000", "--apex", "30", "--out", folder + "/out.png"};
    arguments.insert(arguments.end(), by_wavelengths.begin(), by_wavelengths.end());
    const CommandResult by_prism = run_command(IRISFAN_PRISM_PATH, arguments);
    EXPECT_EQ(by_prism.exit_code, 0) << by_prism.err;
    EXPECT_EQ(by_prism.err, std::string("irisfan-prism: warning: --glass \"diamond\": ") + warning);
    // The reference beam's spectrum reaches past the formula too.
    arguments.push_back("--reference");
    const CommandResult with_reference = run_command(IRISFAN_PRISM_PATH, arguments);
    EXPECT_NE(with_reference.err.find("irisfan-prism: warning: --reference: diamond's formula is "
                                      "given for 225 to 644 nm: over the spectrum's 380 to 780 nm"),
              std::string::npos)
        << with_reference.err;
    remove_folder(folder);

    const CommandResult by_glass = glass({"diamond", "--indices", "wavelengths"});
    EXPECT_EQ(by_glass.exit_code, 0) << by_glass.err;
    EXPECT_EQ(by_glass.err, std::string("irisfan-glass: warning: ") + warning);
    EXPECT_EQ(glass({"diamond", "--red-nm", "640"}).err, "");
    // Fitted at the pure hues, whose wavelengths lie inside the formula's range.
    EXPECT_EQ(glass({"diamond"}).err, "");
}

// A write to standard output that fails is reported, with exit status 1:
// the table, the parameters, the help and the version alike.
TEST(BothPrograms, ReportAFailedWriteOfStandardOutput) {
    const std::string folder = make_temporary_folder();
    const struct {
        const char* program;
        const char* name;
        Arguments arguments;
    } cases[] = {
        {IRISFAN_PRISM_PATH, "irisfan-prism", {"--photons", "1000", "--out", folder + "/out.png"}},
        {IRISFAN_PRISM_PATH, "irisfan-prism", {"--help"}},
        {IRISFAN_PRISM_PATH, "irisfan-prism", {"--version"}},
        {IRISFAN_GLASS_PATH, "irisfan-glass", {"crown"}},
        {IRISFAN_GLASS_PATH, "irisfan-glass", {"--list"}},
        {IRISFAN_GLASS_PATH, "irisfan-glass", {"--help"}},
    };
    for (const auto& c : cases) {
        const std::string label = c.name + (" " + ::testing::PrintToString(c.arguments));
        const CommandResult run = run_command(c.program, c.arguments, StandardOutput::unread_pipe);
        EXPECT_EQ(run.exit_code, 1) << label;
        EXPECT_EQ(run.err, std::string(c.name) + ": cannot write standard output: Broken pipe\n")
            << label;
    }
    remove_folder(folder);
}

// --help and -h print the generated help and win over any error, before or
// after them.
TEST(BothPrograms, HelpWinsOverBadInput) {
    const Arguments cases[] = {{"--help"},
                               {"-h"},
                               {"--help", "--colour"},
                               {"--white", "abc", "-h"},
                               {"--white", "--help"}};
    for (const Arguments& arguments : cases) {
        const std::string label = ::testing::PrintToString(arguments);
        for (const auto& [name, run] : {std::pair{"irisfan-prism", prism(arguments)},
                                        std::pair{"irisfan-glass", glass(arguments)}}) {
            EXPECT_EQ(run.exit_code, 0) << name << " " << label << ": " << run.err;
            EXPECT_EQ(run.err, "") << name << " " << label;
            EXPECT_NE(run.out.find(std::string("Usage: ") + name + " [OPTIONS]"), std::string::npos)
                << name << " " << label << ":\n"
                << run.out;
            EXPECT_NE(run.out.find("--white K"), std::string::npos) << run.out;
        }
    }
}

// --version prints the release's version, and wins over errors as --help does.
TEST(BothPrograms, VersionWinsOverBadInput) {
    const Arguments cases[] = {
        {"--version"}, {"--version", "--colour"}, {"--white", "abc", "--version"}};
    for (const Arguments& arguments : cases) {
        const std::string label = ::testing::PrintToString(arguments);
        for (const auto& [name, run] : {std::pair{"irisfan-prism", prism(arguments)},
                                        std::pair{"irisfan-glass", glass(arguments)}}) {
            EXPECT_EQ(run.exit_code, 0) << name << " " << label << ": " << run.err;
            EXPECT_EQ(run.err, "") << name << " " << label;
            EXPECT_EQ(run.out, std::string(name) + " " IRISFAN_RELEASE_VERSION "\n") << label;
        }
    }
}

// --help and --version are flags: given a value, they are refused as any
// flag is.
TEST(BothPrograms, HelpAndVersionTakeNoValue) {
    for (const char* option : {"--help", "--version"}) {
        const Arguments arguments = {std::string(option) + "=1"};
        for (const auto& [name, run] : {std::pair{"irisfan-prism", prism(arguments)},
                                        std::pair{"irisfan-glass", glass(arguments)}}) {
            EXPECT_EQ(run.exit_code, 2) << name << " " << option;
            EXPECT_EQ(run.err,
                      std::string(name) + ": " + option + " takes no value (see --help)\n");
            EXPECT_EQ(run.out, "") << name << " " << option;
        }
    }
}

// An empty value after "=" is no value: the next word is not taken for it.
TEST(BothPrograms, AnEmptyValueAfterEqualsIsNone) {
    struct Case {
        Arguments prism;
        Arguments glass;
        const char* message;
        const char* glass_message = nullptr;
    } cases[] = {
        {{"--ior-red=", "1.5"},
         {"--ior-magenta", "1.6", "--ior-red=", "1.5"},
         "--ior-red needs a value (X)"},
        {{"--quiet="}, {"--list="}, "--quiet takes no value", "--list takes no value"},
    };
    for (const Case& c : cases) {
        const std::string glass_message = c.glass_message != nullptr ? c.glass_message : c.message;
        EXPECT_EQ(prism(c.prism).err,
                  "irisfan-prism: " + std::string(c.message) + " (see --help)\n");
        EXPECT_EQ(glass(c.glass).err, "irisfan-glass: " + glass_message + " (see --help)\n");
    }
}

// Every keyword value is read without regard to case, as glass names are.
TEST(BothPrograms, ReadKeywordsInAnyCase) {
    const std::string folder = make_temporary_folder();
    const CommandResult by_prism = run_command(
        IRISFAN_PRISM_PATH, {"--photons", "100", "--quiet", "--glass", "CROWN", "--indices",
                             "WAVELENGTHS", "--sampling", "Random", "--incidence", "MIN", "--size",
                             "16X16", "--out", folder + "/out.png"});
    EXPECT_EQ(by_prism.exit_code, 0) << by_prism.err;
    remove_folder(folder);
    const CommandResult by_glass = glass({"Crown", "--indices", "Wavelengths", "--format", "JSON"});
    EXPECT_EQ(by_glass.exit_code, 0) << by_glass.err;
    EXPECT_EQ(by_glass.out, glass({"crown", "--indices", "wavelengths", "--format", "json"}).out);
}

// Every refusal in the one form: the option, the value as given, the reason.
TEST(BothPrograms, RefusalsNameTheOptionAndTheValue) {
    struct Case {
        const char* program;
        const char* name;
        Arguments arguments;
        const char* message;
    } cases[] = {
        {IRISFAN_GLASS_PATH,
         "irisfan-glass",
         {"crown", "--red-nm", "650", "--violet-nm", "650"},
         "--violet-nm \"650\": the violet wavelength (650 nm) must be below the red one (650 nm)"},
        {IRISFAN_GLASS_PATH,
         "irisfan-glass",
         {"crown", "--violet-nm", "750"},
         "--violet-nm \"750\": the violet wavelength (750 nm) must be below the red one (700 nm)"},
        // A word after the values, where no glass name goes.
        {IRISFAN_GLASS_PATH,
         "irisfan-glass",
         {"--abbe", "1.5", "64", "extra"},
         "unexpected argument \"extra\""},
        // Too large for a double: a number, out of range; -inf is no more a
        // number than inf is, and it is a value, not an option.
        {IRISFAN_PRISM_PATH,
         "irisfan-prism",
         {"--apex", "1e400"},
         "--apex \"1e400\": out of range, must be above 0 and below 180"},
        {IRISFAN_PRISM_PATH, "irisfan-prism", {"--apex", "-inf"}, "--apex \"-inf\": not a number"},
        {IRISFAN_GLASS_PATH,
         "irisfan-glass",
         {"crown", "--white", "-1e400"},
         "--white \"-1e400\": out of range, must be from 0.35 to 10.2"},
        // An option a letter or two from one the program has.
        {IRISFAN_PRISM_PATH,
         "irisfan-prism",
         {"--photon", "10"},
         "unknown option \"--photon\"; did you mean --photons?"},
        {IRISFAN_GLASS_PATH,
         "irisfan-glass",
         {"--lsit"},
         "unknown option \"--lsit\"; did you mean --list?"},
    };
    for (const Case& c : cases) {
        const CommandResult run =
            c.program == std::string(IRISFAN_PRISM_PATH) ? prism(c.arguments) : glass(c.arguments);
        EXPECT_EQ(run.err, std::string(c.name) + ": " + c.message + " (see --help)\n");
        EXPECT_EQ(run.exit_code, 2) << c.message;
    }
}

// Each program's help fits 80 columns, says what an option needs in its own
// words rather than in CLI11's lists, and ends without a blank line.
TEST(BothPrograms, HelpFits80ColumnsAndEndsWithoutABlankLine) {
    for (const char* program : {IRISFAN_PRISM_PATH, IRISFAN_GLASS_PATH, IRISFAN_CAUSTICS_PATH}) {
        const CommandResult help = run_command(program, {"--help"});
        ASSERT_EQ(help.exit_code, 0) << program;
        size_t start = 0;
        for (size_t end = help.out.find('\n'); end != std::string::npos;
             start = end + 1, end = help.out.find('\n', start)) {
            EXPECT_LE(end - start, 80u) << program << ": " << help.out.substr(start, end - start);
        }
        EXPECT_EQ(start, help.out.size()) << program << ": the help ends without a newline";
        EXPECT_NE(help.out.substr(help.out.size() - 2), "\n\n") << program;
        for (const char* list : {"Excludes:", "Needs:"}) {
            EXPECT_EQ(help.out.find(list), std::string::npos) << program << ": " << list;
        }
    }
}

}  // namespace
