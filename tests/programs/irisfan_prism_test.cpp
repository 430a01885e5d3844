// SPDX-License-Identifier: Apache-2.0
// The built irisfan-prism refusing what only it takes: each bad value named
// with its option, a library that will not do, an output that cannot be
// written; and no output file left behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "glass/catalogue.h"
#include "tests/programs/run_command.h"

namespace {

TEST(PrismCommand, BadInputIsRefusedByNameAndLeavesNoFile) {
    // In each case's arguments, DIR stands for a new folder: the outputs go
    // there unless the case gives --out, and it must be left empty.
    struct Case {
        std::vector<std::string> arguments;
        const char* message;  // a part of what stderr must say
        int exit_code;        // 2: refused; 1: could not be done
    } cases[] = {
        // Whole numbers: decimal digits, in range.
        {{"--photons", "abc"}, "--photons \"abc\": not a whole number", 2},
        {{"--photons", "2.5"}, "--photons \"2.5\": not a whole number", 2},
        {{"--photons", "1e6"}, "--photons \"1e6\": not a whole number", 2},
        {{"--photons", "0x10"}, "--photons \"0x10\": not a whole number", 2},
        {{"--photons", "5."}, "--photons \"5.\": not a whole number", 2},
        {{"--seed", "1e3"}, "--seed \"1e3\": not a whole number", 2},
        {{"--seed", "0x10"}, "--seed \"0x10\": not a whole number", 2},
        // An option is never taken for a value; ./-name is a file's name.
        {{"--out", "--json", "DIR/x.json"}, "--out needs a value (FILE.png)", 2},
        // A word that starts with a dash is a value only when a digit follows
        // the dash (the README's rule; AnAngleBelowZeroIsAValue).
        {{"--out", "-x.png"}, "--out needs a value (FILE.png)", 2},
        {{"--incidence", "-.5"}, "--incidence needs a value (DEG|min)", 2},
        {{"--photons", "0"}, "--photons \"0\": out of range, must be from 1 to 1000000000", 2},
        {{"--threads", "0"}, "--threads \"0\": out of range, must be from 1 to 64", 2},
        {{"--threads", "1.0"}, "--threads \"1.0\": not a whole number", 2},
        {{"--seed", "-1"}, "--seed \"-1\": not a whole number", 2},
        {{"--seed", "18446744073709551616"},
         "--seed \"18446744073709551616\": out of range, must be from 0 to 18446744073709551615",
         2},
        {{"--size", "100"}, "--size \"100\": not of the form WxH", 2},
        {{"--size", "8x8"}, "--size \"8x8\": not of the form WxH with each from 16 to 4096", 2},
        // The two pictures of a comparison and their labels need the room.
        {{"--glass", "crown", "--reference", "--size", "319x240"},
         "--size \"319x240\": too small for --reference, which needs a width of at least 320 and "
         "a height of at least 240",
         2},
        {{"--glass", "crown", "--reference", "--size", "4096x239"},
         "--size \"4096x239\": too small for --reference",
         2},
        // Angles and parameters.
        {{"--apex", "200"}, "--apex \"200\": out of range, must be above 0 and below 180", 2},
        {{"--apex", "nan"}, "--apex \"nan\": not a number", 2},
        {{"--incidence", "sideways"}, "--incidence \"sideways\": neither a number nor min", 2},
        {{"--incidence", "90"},
         "--incidence \"90\": out of range, must be above -90 and below 90",
         2},
        {{"--apex", "120"}, "--incidence \"min\": no ray has minimum deviation", 2},
        {{"--ior-red", "x1.5"}, "--ior-red \"x1.5\": not a number", 2},
        {{"--boost-cyan", "1e9"}, "--boost-cyan \"1e9\": out of range, must be from -1 to 100", 2},
        // The hint is one that works here: irisfan-prism has no --list.
        {{"--glass", "crwn"},
         "--glass \"crwn\": unknown glass; did you mean crown? "
         "(irisfan-glass --list shows them all)",
         2},
        // The reference beam needs a glass with a formula, that the prism lets
        // out: diamond at 70 degrees meets total internal reflection at the
        // second face for every wavelength.
        {{"--reference", "--json", "DIR/x.json"}, "--reference requires --glass", 2},
        {{"--indices", "fit"}, "--indices requires --glass", 2},
        {{"--glass", "crown", "--indices", "ends"},
         "--indices \"ends\": must be fit or wavelengths",
         2},
        {{"--glass", "diamond", "--reference", "--incidence", "70", "--json", "DIR/x.json"},
         "--reference: light of 380 nm does not get through this prism of diamond: total internal "
         "reflection at its second face",
         2},
        // A library that will not load or lacks the exports.
        {{"--library", "DIR/missing.so"}, "--library: cannot load DIR/missing.so", 1},
        {{"--library", NO_HOST_FUNCTIONS_MODULE_PATH}, "has no export \"irisfan\"", 1},
        // An output that cannot be written: neither file appears, though the
        // picture could have been written.
        // A name that says another picture format: the picture is PNG.
        {{"--out", "DIR/pic.JPG"},
         "--out \"DIR/pic.JPG\": the picture is PNG, which .JPG does not name; give a name "
         "ending in .png",
         2},
        {{"--out", "DIR/none/x.png"}, "--out \"DIR/none/x.png\": cannot write", 1},
        {{"--json", "DIR/none/x.json"}, "--json \"DIR/none/x.json\": cannot write", 1},
        {{"--json", ""}, "--json \"\": names no file", 2},
        {{"--out", ""}, "--out \"\": names no file", 2},
        // Nor is an empty name taken for the default.
        {{"--library", ""}, "--library \"\": names no file", 2},
        {{"--glass", ""}, "--glass \"\": names no glass", 2},
    };
    for (const Case& c : cases) {
        const std::string folder = make_temporary_folder();
        auto in_folder = [&folder](std::string text) {
            for (size_t at = text.find("DIR"); at != std::string::npos; at = text.find("DIR")) {
                text.replace(at, 3, folder);
            }
            return text;
        };
        auto gives = [&c](const char* option) {
            return std::find(c.arguments.begin(), c.arguments.end(), option) != c.arguments.end();
        };
        std::vector<std::string> arguments;
        if (!gives("--photons")) {
            arguments = {"--photons", "1000"};
        }
        if (!gives("--out")) {
            arguments.insert(arguments.end(), {"--out", folder + "/out.png"});
        }
        for (const std::string& argument : c.arguments) {
            arguments.push_back(in_folder(argument));
        }
        const std::string label = ::testing::PrintToString(c.arguments);
        const CommandResult run = run_command(IRISFAN_PRISM_PATH, arguments);
        EXPECT_EQ(run.exit_code, c.exit_code) << label << ": " << run.err;
        EXPECT_EQ(run.err.rfind("irisfan-prism: ", 0), 0u) << label << ": " << run.err;
        EXPECT_NE(run.err.find(in_folder(c.message)), std::string::npos)
            << label << ": " << run.err;
        const std::vector<std::string> left = remove_folder(folder);
        EXPECT_TRUE(left.empty()) << label << " left " << left.front();
    }
}

// A dash then a digit starts a value, not an option: a negative angle.
TEST(PrismCommand, AnAngleBelowZeroIsAValue) {
    const std::string folder = make_temporary_folder();
    const CommandResult run =
        run_command(IRISFAN_PRISM_PATH, {"--photons", "1000", "--quiet", "--incidence", "-30",
                                         "--json", "-", "--out", folder + "/x.png"});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_NE(run.out.find("\"incidence_deg\": -30"), std::string::npos) << run.out;
    remove_folder(folder);
}

// The picture is the size --size asks for, and the summary says so, with and
// without the reference beam, from the least size each takes to the largest.
TEST(PrismCommand, PictureIsTheSizeAskedFor) {
    struct Case {
        std::vector<std::string> arguments;
        unsigned width;
        unsigned height;
    } cases[] = {
        {{}, 960, 540},
        {{"--size", "16x16"}, 16, 16},
        {{"--size", "4096x4096"}, 4096, 4096},
        {{"--glass", "crown", "--reference"}, 960, 540},
        {{"--glass", "crown", "--reference", "--size", "320x240"}, 320, 240},
        {{"--glass", "fused-silica", "--reference", "--size", "4096x4096"}, 4096, 4096},
        {{"--glass", "crown", "--reference", "--size", "4096x240"}, 4096, 240},
    };
    for (const Case& c : cases) {
        const std::string label = ::testing::PrintToString(c.arguments);
        const std::string folder = make_temporary_folder();
        std::vector<std::string> arguments = {"--photons", "2000", "--out", folder + "/p.png"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const CommandResult run = run_command(IRISFAN_PRISM_PATH, arguments);
        ASSERT_EQ(run.exit_code, 0) << label << ": " << run.err;
        const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
        EXPECT_NE(run.out.find("wrote " + folder + "/p.png (" + size + ","), std::string::npos)
            << label << ": " << run.out;
        // The signature, then the IHDR chunk: width and height, big-endian.
        std::ifstream file(folder + "/p.png", std::ios::binary);
        unsigned char head[24] = {};
        file.read(reinterpret_cast<char*>(head), sizeof head);
        ASSERT_EQ(file.gcount(), 24) << label;
        EXPECT_EQ(std::string(reinterpret_cast<char*>(head) + 12, 4), "IHDR") << label;
        auto big_endian = [&head](int at) {
            return static_cast<unsigned>(head[at]) << 24 |
                   static_cast<unsigned>(head[at + 1]) << 16 |
                   static_cast<unsigned>(head[at + 2]) << 8 | static_cast<unsigned>(head[at + 3]);
        };
        EXPECT_EQ(big_endian(16), c.width) << label;
        EXPECT_EQ(big_endian(20), c.height) << label;
        remove_folder(folder);
    }
}

// A prism that no ray of the mid index gets through, at any incidence: the
// apex suggested instead, worked out from the glass's index, lets every
// photon of the beam through onto the screen, for every glass of the
// catalogue (a 60 degree diamond prism, and any glass at 120 degrees).
TEST(PrismCommand, AnApexNoRayGetsThroughSuggestsOneThatWorks) {
    std::vector<std::vector<std::string>> scenes = {{"--glass", "diamond", "--apex", "60"}};
    for (const CatalogueGlass& glass : glass_catalogue()) {
        scenes.push_back({"--glass", glass.name, "--apex", "120"});
    }
    const std::string folder = make_temporary_folder();
    for (std::vector<std::string> arguments : scenes) {
        const std::string label = ::testing::PrintToString(arguments);
        arguments.insert(arguments.end(), {"--photons", "1000", "--out", folder + "/out.png"});
        const CommandResult refused = run_command(IRISFAN_PRISM_PATH, arguments);
        EXPECT_EQ(refused.exit_code, 2) << label << ": " << refused.err;
        const std::string hint = "give a smaller --apex: at ";
        const size_t at = refused.err.find(hint);
        ASSERT_NE(at, std::string::npos) << label << ": " << refused.err;
        const size_t from = at + hint.size();
        const std::string apex = refused.err.substr(from, refused.err.find(' ', from) - from);
        arguments[3] = apex;
        const CommandResult taken = run_command(IRISFAN_PRISM_PATH, arguments);
        EXPECT_EQ(taken.exit_code, 0) << label << " --apex " << apex << ": " << taken.err;
        EXPECT_NE(taken.out.find("landed on the screen: 1000\n"), std::string::npos)
            << label << " --apex " << apex << ":\n"
            << taken.out;
    }
    remove_folder(folder);
}

// The table echoes each number as the shortest decimal that reads back: the
// parameters as irisfan-glass prints them, an angle given as it was given,
// and zero as 0 whatever its sign.
TEST(PrismCommand, PrintsNumbersThatReadBack) {
    const std::string folder = make_temporary_folder();
    const CommandResult run =
        run_command(IRISFAN_PRISM_PATH,
                    {"--photons", "10", "--size", "16x16", "--glass", "crown", "--incidence",
                     "1e-320", "--boost-cyan", "-0", "--out", folder + "/out.png"});
    remove_folder(folder);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const CommandResult glass = run_command(IRISFAN_GLASS_PATH, {"crown", "--format", "pairs"});
    ASSERT_EQ(glass.exit_code, 0) << glass.err;
    // irisfan-glass's pairs, one a line, as the table's one line.
    std::string pairs;
    for (char c : glass.out.substr(0, glass.out.size() - 1)) {
        pairs += c == '\n' ? std::string("  ") : std::string(1, c);
    }
    const size_t cyan = pairs.find("boost_cyan ");
    pairs.replace(cyan, pairs.find("  ", cyan) - cyan, "boost_cyan 0");
    EXPECT_NE(run.out.find(", incidence 1e-320 deg\n" + pairs + "\n"), std::string::npos)
        << pairs << " in\n"
        << run.out;
}

// The help CLI11 makes lists every option the README documents.
TEST(PrismCommand, HelpListsEveryOption) {
    const char* const options[] = {"--photons N",
                                   "--threads N",
                                   "--seed S",
                                   "--apex DEG",
                                   "--incidence DEG|min",
                                   "--glass NAME",
                                   "--white K",
                                   "--ior-red X",
                                   "--ior-magenta X",
                                   "--boost-yellow X",
                                   "--boost-cyan X",
                                   "--boost-magenta X",
                                   "--out FILE.png",
                                   "--json FILE",
                                   "--size WxH",
                                   "--library PATH",
                                   "--sampling stratified|random",
                                   "--quiet",
                                   "-h,--help",
                                   "--version"};
    const CommandResult help = run_command(IRISFAN_PRISM_PATH, {"--help"});
    ASSERT_EQ(help.exit_code, 0) << help.err;
    for (const char* option : options) {
        EXPECT_NE(help.out.find(std::string("  ") + option), std::string::npos) << option << " in\n"
                                                                                << help.out;
    }
}

}  // namespace
