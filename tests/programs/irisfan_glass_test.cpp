// SPDX-License-Identifier: Apache-2.0
// The built irisfan-glass, run as a user runs it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "glass/catalogue.h"
#include "glass/glass_params.h"
#include "glass/hue_fit.h"
#include "programs/shortest_float.h"
#include "tests/caustics/gltf_fixture.h"
#include "tests/programs/run_command.h"
#include "tests/support/float_bits.h"

namespace {

CommandResult glass(const std::vector<std::string>& arguments) {
    return run_command(IRISFAN_GLASS_PATH, arguments);
}

// name -> value, from --format pairs.
std::vector<std::pair<std::string, float>> read_pairs(const std::string& out) {
    std::vector<std::pair<std::string, float>> pairs;
    std::istringstream lines(out);
    std::string name, value;
    while (lines >> name >> value) {
        pairs.emplace_back(name, std::strtof(value.c_str(), nullptr));
    }
    return pairs;
}

const std::string kNoGlassFile = IRISFAN_OUTPUT_CASES_DIR "/no-glass.gltf";

TEST(Command, BadInputGetsAClearMessageAndANonZeroExit) {
    // What irisfan-prism refuses alike is in both_programs_test.cpp.
    struct Case {
        std::vector<std::string> arguments;
        const char* message;  // a part of what stderr must say
        int exit_code = 2;    // 2: the command line refused; 1: the file
    } cases[] = {
        // unknown glass, with a name it is a slip from, if there is one
        {{"crwn"}, "GLASS \"crwn\": unknown glass; did you mean crown? (--list shows them all)"},
        {{"diamnod", "--white", "1"}, "unknown glass; did you mean diamond?"},
        {{"bk7"}, "GLASS \"bk7\": unknown glass (--list shows them all)"},
        // not a number
        {{"--abbe", "1.5", "x"}, "--abbe \"x\": not a number"},
        {{"crown", "--red-nm", "700nm"}, "--red-nm \"700nm\": not a number"},
        {{"crown", "--white", "nan"}, "--white \"nan\": not a number"},
        {{"crown", "--boosts", "1", "inf", "1"}, "--boosts \"inf\": not a number"},
        // wavelengths
        {{"crown", "--red-nm", "1200"},
         "--red-nm \"1200\": out of range, must be from 300 to 1000"},
        {{"--abbe", "1.5", "60", "--violet-nm", "299"}, "--violet-nm \"299\": out of range"},
        {{"crown", "--red-nm", "500", "--violet-nm", "600"},
         "the violet wavelength (600 nm) must be below the red one (500 nm)"},
        {{"crown", "--red-nm", "550", "--violet-nm", "550"}, "must be below the red one"},
        // the choice of indices
        {{"crown", "--indices", "ends"}, "--indices \"ends\": must be fit or wavelengths"},
        {{"crown", "--indices", "fit", "--red-nm", "650"}, "they do not go with --indices fit"},
        {{"crown", "--fit", "--indices", "wavelengths"}, "--indices excludes --fit"},
        {{"crown", "--fit", "--violet-nm", "410"}, "--violet-nm excludes --fit"},
        {{"--ior-red", "1.5", "--ior-magenta", "1.6", "--fit"}, "--ior-red excludes --fit"},
        // white balance below the least K, and boosts that give negative energy
        {{"crown", "--white", "0.34"}, "--white \"0.34\": out of range, must be from 0.35 to 10.2"},
        {{"crown", "--white", "-1"}, "--white \"-1\": out of range"},
        {{"crown", "--boosts", "1", "-1.5", "1"},
         "--boosts \"-1.5\": out of range, must be from -1 to 100"},
        // An Abbe fit whose indices no glass has, or none at all, refused
        // under the option.
        {{"--abbe", "1.5", "0.2"},
         "--abbe \"1.5 0.2\": Cauchy fit to n_d 1.5, V_d 0.2 gives ior_magenta 4.34195, and an "
         "index must be from 1 to 4"},
        {{"--abbe", "1.5", "0.2", "--indices", "wavelengths"},
         "--abbe \"1.5 0.2\": Cauchy fit to n_d 1.5, V_d 0.2 gives ior_red 0.379606"},
        {{"--abbe", "1.5", "1e-300", "--format", "json"},
         "--abbe \"1.5 1e-300\": Cauchy fit to n_d 1.5, V_d 1e-300 gives ior_red -inf"},
        {{"--abbe", "3.9", "20", "--format", "pairs"}, "gives ior_magenta 4.06483"},
        // the Abbe fit and given indices
        {{"--abbe", "1", "60"}, "--abbe \"1\": out of range, must be above 1"},
        {{"--abbe", "1.5", "0"}, "--abbe \"0\": out of range, must be above 0"},
        {{"--ior-red", "0", "--ior-magenta", "1.5"},
         "--ior-red \"0\": out of range, must be from 1 to 4"},
        // conflicting or incomplete options (with two conflicts, which one is
        // named depends on CLI11's order)
        {{"crown", "--abbe", "1.5", "60"}, "GLASS excludes --abbe"},
        {{"--ior-red", "1.5", "--ior-magenta", "1.6", "--abbe", "1.5", "60"},
         "--abbe excludes --ior-"},
        {{"--ior-red", "1.5", "--ior-magenta", "1.6", "--red-nm", "650"},
         "--ior-red excludes --red-nm"},
        {{"crown", "--white", "1", "--boosts", "0", "0", "0"}, "--white excludes --boosts"},
        {{"crown", "dense-flint"}, "unexpected argument \"dense-flint\""},
        {{"--list", "crown"}, "GLASS excludes --list"},
        {{"crown", "--boosts", "1", "2"}, "--boosts needs 3 values (Y C M)"},
        {{}, "no glass given"},
        // a glTF file: one the loader refuses, one without glass, and --gltf
        // with another source of the glass
        {{"--gltf", "missing.gltf"}, "missing.gltf: cannot be read", 1},
        {{"--gltf", kNoGlassFile},
         "no-glass.gltf: no glass material (none has KHR_materials_transmission above 0)",
         1},
        {{"--gltf", kNoGlassFile, "crown"}, "GLASS excludes --gltf"},
        // Either index may be named: CLI11 keeps an option's exclusions in a
        // set ordered by address, which a sanitized build lays out otherwise.
        {{"--gltf", kNoGlassFile, "--ior-red", "1.5", "--ior-magenta", "1.6"},
         "--gltf excludes --ior-"},
    };
    for (const Case& c : cases) {
        const std::string label = ::testing::PrintToString(c.arguments);
        const CommandResult run = glass(c.arguments);
        EXPECT_EQ(run.exit_code, c.exit_code) << label;
        EXPECT_EQ(run.out, "") << label;
        EXPECT_EQ(run.err.rfind("irisfan-glass: ", 0), 0u) << label << ": " << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << label << ": " << run.err;
    }
}

// --gltf needs the materials alone: a file whose meshes this program could
// never read (a buffer that is not there, a primitive of no mode glTF
// defines, a compression this build cannot decode) gives its glass all the
// same. Its version is still checked.
TEST(Command, GltfReadsTheMaterialsAlone) {
    GltfFixture f;
    f.add_node({{"mesh", f.add_mesh(f.add_vec3_accessor({0, 0, 0, 1, 0, 0, 0, 1, 0}), -1, -1, 0)}});
    f.doc["meshes"][0]["primitives"][0]["mode"] = 7;
    f.doc["buffers"] = {{{"uri", "missing.bin"}, {"byteLength", 36}}};
    f.doc["extensionsUsed"] = {"KHR_materials_transmission", "KHR_draco_mesh_compression"};
    f.doc["extensionsRequired"] = {"KHR_draco_mesh_compression"};
    f.doc["materials"] = {
        {{"name", "window"},
         {"extensions", {{"KHR_materials_transmission", {{"transmissionFactor", 1}}}}}}};
    const std::string folder = make_temporary_folder();
    const CommandResult run =
        glass({"--gltf", write_fixture(f, folder, "meshes", GltfForm::external_buffer)});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_NE(run.out.find("window"), std::string::npos) << run.out;
    f.doc["asset"]["version"] = "1.0";
    const CommandResult old = glass({"--gltf", write_fixture(f, folder, "old", GltfForm::binary)});
    EXPECT_EQ(old.exit_code, 1);
    EXPECT_NE(old.err.find("old.glb: has asset.version \"1.0\": it is not a glTF 2.0 file"),
              std::string::npos)
        << old.err;
    remove_folder(folder);
}

// A file whose glass cannot be given is refused as irisfan-caustics refuses
// the same file: naming it and why, with exit status 1, the command line
// being sound.
TEST(Command, RefusesAGltfFileAsTheCausticsProgramDoes) {
    const struct {
        const char* name;
        nlohmann::json extensions;  // the glass material's
        const char* message;        // after the file's name, in both messages
    } cases[] = {
        {"an index no glass has",
         {{"KHR_materials_transmission", {{"transmissionFactor", 1}}},
          {"KHR_materials_ior", {{"ior", 3.9}}},
          {"KHR_materials_dispersion", {{"dispersion", 20}}}},
         "gltf: ior 3.9, dispersion 20 gives ior_magenta 7.19672, and an index must be from 1 to "
         "4"},
        {"a volume the loader refuses",
         {{"KHR_materials_transmission", {{"transmissionFactor", 1}}},
          {"KHR_materials_volume", {{"attenuationDistance", 0}}}},
         "material 0 has KHR_materials_volume attenuationDistance 0, not a number above 0"},
    };
    const std::string folder = make_temporary_folder();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GltfFixture f;
        f.add_node(
            {{"mesh", f.add_mesh(f.add_vec3_accessor({0, 0, 0, 1, 0, 0, 0, 1, 0}), -1, -1, 0)}});
        f.doc["materials"] = {{{"name", "window"}, {"extensions", c.extensions}}};
        const std::string file = write_fixture(f, folder, "window", GltfForm::external_buffer);
        const CommandResult by_glass = glass({"--gltf", file});
        const CommandResult by_caustics = run_command(
            IRISFAN_CAUSTICS_PATH,
            {file, "--photons", "1000", "--size", "32x18", "--out", folder + "/window.png"});
        EXPECT_EQ(by_glass.exit_code, 1) << by_glass.err;
        EXPECT_EQ(by_caustics.exit_code, 1) << by_caustics.err;
        for (const CommandResult* run : {&by_glass, &by_caustics}) {
            EXPECT_NE(run->err.find(": " + file + ": "), std::string::npos) << run->err;
            EXPECT_NE(run->err.find(c.message), std::string::npos) << run->err;
        }
    }
    remove_folder(folder);
}

// The pairs read back as the very floats the library chose.
TEST(Command, PairsReadBackAsTheChosenParametersInDeclarationOrder) {
    for (const CatalogueGlass& entry : glass_catalogue()) {
        for (const char* white : {"1", "0.65", "0.35", "3.7"}) {
            irisfan_params expected{};
            std::string error;
            ASSERT_TRUE(glass_shader_params(entry.name, std::atof(white), &expected, &error))
                << error;
            const CommandResult run = glass({entry.name, "--white", white, "--format", "pairs"});
            ASSERT_EQ(run.exit_code, 0) << run.err;
            const auto pairs = read_pairs(run.out);
            ASSERT_EQ(pairs.size(), static_cast<size_t>(kIrisfanParameterCount)) << run.out;
            for (int i = 0; i < kIrisfanParameterCount; ++i) {
                const IrisfanParameter& parameter = kIrisfanParameters[i];
                EXPECT_EQ(pairs[i].first, parameter.name);
                EXPECT_EQ(bits(pairs[i].second), bits(expected.*parameter.field))
                    << entry.name << " K " << white << " " << parameter.name;
            }
        }
    }
}

// ior_red is n at the red wavelength and ior_magenta n at the violet one:
// taken at the C and F lines they give back the published Abbe number.
TEST(Command, WavelengthsChooseWhereTheIndicesAreTaken) {
    const CommandResult run =
        glass({"crown", "--red-nm", "656.2725", "--violet-nm", "486.1327", "--format", "pairs"});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const auto pairs = read_pairs(run.out);
    ASSERT_EQ(pairs.size(), 5u);
    const double n_c = pairs[0].second, n_f = pairs[1].second;
    EXPECT_NEAR((1.51680 - 1.0) / (n_f - n_c), 64.17, 0.01);

    // By default the indices are the fit at the ramp's hues; asked for by
    // wavelengths, the glass's index at 700 and 400 nm.
    const Dispersion& flint = find_glass("dense-flint")->dispersion;
    const HueMatch fit = fit_hues(flint);
    struct Case {
        std::vector<std::string> arguments;
        double ior_red;
        double ior_magenta;
    } cases[] = {
        {{"dense-flint"}, fit.ior_red, fit.ior_magenta},
        {{"dense-flint", "--fit"}, fit.ior_red, fit.ior_magenta},
        {{"dense-flint", "--indices", "fit"}, fit.ior_red, fit.ior_magenta},
        {{"dense-flint", "--indices", "fit", "--fit"}, fit.ior_red, fit.ior_magenta},
        {{"dense-flint", "--indices", "wavelengths"},
         refractive_index(flint, 700.0),
         refractive_index(flint, 400.0)},
        {{"dense-flint", "--red-nm", "700"},
         refractive_index(flint, 700.0),
         refractive_index(flint, 400.0)},
    };
    for (Case& c : cases) {
        c.arguments.insert(c.arguments.end(), {"--format", "pairs"});
        const auto pairs = read_pairs(glass(c.arguments).out);
        ASSERT_EQ(pairs.size(), 5u) << ::testing::PrintToString(c.arguments);
        EXPECT_EQ(bits(pairs[0].second), bits(static_cast<float>(c.ior_red)));
        EXPECT_EQ(bits(pairs[1].second), bits(static_cast<float>(c.ior_magenta)));
    }
}

TEST(Command, AbbeFitAndGivenIndicesPassThrough) {
    // A Cauchy fit to crown's numbers lands near the real glass's indices.
    const auto fit = read_pairs(glass({"--abbe", "1.5168", "64.17", "--format", "pairs"}).out);
    const auto real = read_pairs(glass({"crown", "--format", "pairs"}).out);
    ASSERT_EQ(fit.size(), 5u);
    ASSERT_EQ(real.size(), 5u);
    EXPECT_NEAR(fit[0].second, real[0].second, 5e-4);
    EXPECT_NEAR(fit[1].second, real[1].second, 5e-4);

    const auto given =
        read_pairs(glass({"--ior-red", "1.5", "--ior-magenta", "1.7", "--format", "pairs"}).out);
    ASSERT_EQ(given.size(), 5u);
    EXPECT_EQ(bits(given[0].second), bits(1.5f));
    EXPECT_EQ(bits(given[1].second), bits(1.7f));
}

TEST(Command, GivenNdAndVdPrintedSoAsToReadBack) {
    // Five decimals of n_d and two of V_d, as a catalogue lists them, but a
    // value given reads back from what is printed: 1.0000001 to five places
    // is the 1 that --abbe refuses.
    struct Case {
        std::vector<std::string> arguments;
        const char* n_d;
        const char* v_d;
    } cases[] = {
        {{"--abbe", "1.0000001", "64"}, "1.0000001", "64.00"},
        {{"--abbe", "1.00000000001", "64"}, "1.00000000001", "64.00"},
        {{"--abbe", "1.5", "64.000001"}, "1.50000", "64.000001"},
        {{"--abbe", "1.5", "64"}, "1.50000", "64.00"},
        {{"crown"}, "1.51680", "64.17"},  // from the formula: as listed
    };
    for (const Case& c : cases) {
        const CommandResult table = glass(c.arguments);
        EXPECT_NE(table.out.find(std::string("\nn_d            ") + c.n_d + "\n"),
                  std::string::npos)
            << table.out;
        EXPECT_NE(table.out.find(std::string("\nV_d            ") + c.v_d + "\n"),
                  std::string::npos)
            << table.out;
    }
    // The glass's name and the JSON give the value as given too.
    const CommandResult json = glass({"--abbe", "1.0000001", "64", "--format", "json"});
    EXPECT_NE(json.out.find("\"glass\": \"Cauchy fit to n_d 1.0000001, V_d 64\""),
              std::string::npos)
        << json.out;
    EXPECT_NE(json.out.find("\"n_d\": 1.0000001,"), std::string::npos) << json.out;
}

// The printed outputs themselves, the table, the pairs, the JSON and the list,
// are cases of their own in outputs/.
TEST(Command, Help) {
    const CommandResult help = glass({"--help"});
    EXPECT_EQ(help.exit_code, 0);
    for (const char* line : {"Usage: irisfan-glass [OPTIONS] [GLASS]", "\n  --abbe ND VD",
                             "\n  --boosts Y C M", "\n  --format F", "\n  --list"}) {
        EXPECT_NE(help.out.find(line), std::string::npos) << line << " in\n" << help.out;
    }
}

}  // namespace
