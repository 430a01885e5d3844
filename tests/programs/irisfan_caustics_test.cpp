// SPDX-License-Identifier: Apache-2.0
// The built irisfan-caustics as a user runs it: bad input refused by name
// with no output file left behind, the same picture on any number of
// threads, and the JSON's photons accounted for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <stb_image.h>

#include <nlohmann/json.hpp>

#include "programs/irisfan_caustics_options.h"
#include "tests/caustics/gltf_fixture.h"
#include "tests/programs/run_command.h"

namespace {

void write_file(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A glTF file of one triangle whose positions come from `buffer`: a data:
// URI or a file beside it, said to hold `byte_length` bytes.
std::string one_triangle(const std::string& buffer, int byte_length,
                         const std::string& position_max = "[1, 1, 0]") {
    return R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}],
  "nodes": [{"mesh": 0}],
  "meshes": [{"primitives": [{"attributes": {"POSITION": 0}}]}],
  "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3",
                 "min": [0, 0, 0], "max": )" +
           position_max + R"(}],
  "bufferViews": [{"buffer": 0, "byteLength": 36}],
  "buffers": [{"uri": ")" +
           buffer + R"(", "byteLength": )" + std::to_string(byte_length) + "}]}";
}

TEST(CausticsCommand, BadInputIsRefusedByNameAndLeavesNoFile) {
    // DIR stands for a new folder, which holds the case's own files (names
    // in `files`) and the outputs, and must be left holding nothing else.
    struct Case {
        std::vector<std::string> arguments;
        std::string message;  // a part of what stderr must say
        int exit_code;        // 2: refused; 1: could not be done
        std::vector<std::string> files = {};
    } cases[] = {
        {{"--photons", "0"}, "--photons \"0\": out of range, must be from 1 to 100000000", 2},
        {{"--photons", "1e6"}, "--photons \"1e6\": not a whole number", 2},
        {{"--passes", "0"}, "--passes \"0\": out of range, must be from 1 to 10000", 2},
        {{"--size", "8x8"}, "--size \"8x8\": not of the form WxH with each from 16 to 4096", 2},
        {{"--threads", "65"}, "--threads \"65\": out of range, must be from 1 to 64", 2},
        {{"--white", "0.3"}, "--white \"0.3\": out of range, must be from 0.35 to 10.2", 2},
        {{"--glass", "crwn"},
         "--glass \"crwn\": unknown glass; did you mean crown? "
         "(irisfan-glass --list shows them all)",
         2},
        // Quoted input on one short line, whatever its length.
        {{"--glass", std::string(5000, 'x')},
         "--glass \"" + std::string(60, 'x') + "...\": unknown glass",
         2},
        {{"--size", "1x1\n" + std::string(5000, 'y')}, "--size \"1x1...\": not of the form", 2},
        {{"--reference", "--reference"}, "--reference given twice", 2},
        {{"prism", "sphere"}, "sphere", 2},
        {{"--colour", "red"}, "--colour", 2},
        // Scene files the loader refuses: the message names the file.
        {{"DIR/missing.gltf"}, "DIR/missing.gltf", 1},
        // A name a slip from a built-in scene's, or a bare name.
        {{"PRISM"}, "PRISM: cannot be read (did you mean the built-in scene prism?)", 1},
        {{"prims"}, "prims: cannot be read (did you mean the built-in scene prism?)", 1},
        {{"cube"},
         "cube: cannot be read (the built-in scenes are prism, brilliant, sphere and "
         "dispersion-test)",
         1},
        {{"DIR/broken.gltf"}, "DIR/broken.gltf", 1, {"broken.gltf"}},
        {{"DIR/short.gltf"}, "DIR/short.gltf", 1, {"short.gltf", "short.bin"}},
        {{"DIR/nan.gltf"}, "DIR/nan.gltf", 1, {"nan.gltf"}},
        // A library that will not load; outputs that cannot be written.
        {{"--library", "DIR/missing.so"}, "--library: cannot load DIR/missing.so", 1},
        {{"--out", "DIR/x.jpeg"}, "--out \"DIR/x.jpeg\": the picture is PNG", 2},
        {{"--out", "DIR/none/x.png"}, "--out \"DIR/none/x.png\": cannot write", 1},
        {{"--json", "DIR/none/x.json"}, "--json \"DIR/none/x.json\": cannot write", 1},
        {{"--out", "DIR/same", "--json", "DIR/same"}, "are the same file", 2},
        // Nor may an output be a file the scene is read from, however spelt;
        // the scene's files keep their bytes.
        {{"DIR/scene.gltf", "--json", "DIR/./scene.gltf"},
         "--json \"DIR/./scene.gltf\" is \"DIR/scene.gltf\", which the scene is read from: it "
         "would be overwritten",
         2,
         {"scene.gltf", "my scene data.bin"}},
        {{"DIR/scene.gltf", "--out", "DIR/my scene data.bin"},
         "--out \"DIR/my scene data.bin\" is \"DIR/my scene data.bin\", which the scene is read "
         "from",
         2,
         {"scene.gltf", "my scene data.bin"}},
        {{"DIR/textured.gltf", "--out", "DIR/wood.png"},
         "--out \"DIR/wood.png\" is \"DIR/wood.png\", which the scene is read from",
         2,
         {"textured.gltf", "my scene data.bin", "wood.png"}},
        // An empty name is refused at once, not taken for the default: no
        // picture is written beside it.
        {{"--json", ""}, "--json \"\": names no file", 2},
        {{"--out", ""}, "--out \"\": names no file", 2},
        {{"--library", ""}, "--library \"\": names no file", 2},
        {{"--glass", ""}, "--glass \"\": names no glass", 2},
        {{"--camera", ""}, "--camera \"\": names no camera", 2},
    };
    // A triangle whose corners are 3 floats of 0 but for a NaN.
    std::string nan_triangle(36, '\0');
    nan_triangle[34] = static_cast<char>(0xc0);
    nan_triangle[35] = static_cast<char>(0x7f);
    std::string nan_base64;
    {
        const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        for (size_t i = 0; i < nan_triangle.size(); i += 3) {
            const unsigned v = (static_cast<unsigned char>(nan_triangle[i]) << 16) |
                               (static_cast<unsigned char>(nan_triangle[i + 1]) << 8) |
                               static_cast<unsigned char>(nan_triangle[i + 2]);
            for (int k = 3; k >= 0; --k) {
                nan_base64 += digits[(v >> (6 * k)) & 63];
            }
        }
    }
    // A triangle at (0, 0, 0), (1, 0, 0) and (0, 1, 0).
    std::string triangle(36, '\0');
    triangle[14] = triangle[30] = static_cast<char>(0x80);
    triangle[15] = triangle[31] = static_cast<char>(0x3f);
    for (const Case& c : cases) {
        const std::string folder = make_temporary_folder();
        auto in_folder = [&folder](std::string text) {
            for (size_t at = text.find("DIR"); at != std::string::npos; at = text.find("DIR")) {
                text.replace(at, 3, folder);
            }
            return text;
        };
        // Each of the case's files, and what it holds: a refused run keeps it.
        std::vector<std::pair<std::string, std::string>> written;
        for (const std::string& file : c.files) {
            std::string bytes;
            if (file == "scene.gltf") {
                bytes = one_triangle("my%20scene%20data.bin", 36);
            } else if (file == "textured.gltf") {
                bytes = one_triangle("my%20scene%20data.bin", 36);
                bytes.insert(bytes.rfind('}'), R"(, "images": [{"uri": "wood.png"}])");
            } else if (file == "my scene data.bin") {
                bytes = triangle;
            } else if (file == "wood.png") {
                bytes = "the receiver's texture";
            } else if (file == "broken.gltf") {
                bytes = "{\"asset\": {\"version\": \"2.0\"}, \"nodes\": [";
            } else if (file == "short.gltf") {
                bytes = one_triangle("short.bin", 36);
            } else if (file == "short.bin") {
                bytes = std::string(12, '\0');
            } else if (file == "nan.gltf") {
                bytes = one_triangle("data:application/octet-stream;base64," + nan_base64, 36);
            }
            write_file(folder + "/" + file, bytes);
            written.emplace_back(file, bytes);
        }
        auto gives = [&c](const char* option) {
            return std::find(c.arguments.begin(), c.arguments.end(), option) != c.arguments.end();
        };
        std::vector<std::string> arguments;
        if (!gives("--photons")) {
            arguments.insert(arguments.end(), {"--photons", "1000"});
        }
        if (!gives("--size")) {
            arguments.insert(arguments.end(), {"--size", "32x18"});
        }
        if (!gives("--out")) {
            arguments.insert(arguments.end(), {"--out", folder + "/out.png"});
        }
        for (const std::string& argument : c.arguments) {
            arguments.push_back(in_folder(argument));
        }
        const std::string label = ::testing::PrintToString(c.arguments);
        const CommandResult run = run_command(IRISFAN_CAUSTICS_PATH, arguments);
        EXPECT_EQ(run.exit_code, c.exit_code) << label << ": " << run.err;
        EXPECT_EQ(run.err.rfind("irisfan-caustics: ", 0), 0u) << label << ": " << run.err;
        EXPECT_NE(run.err.find(in_folder(c.message)), std::string::npos)
            << label << ": " << run.err;
        for (const auto& [file, bytes] : written) {
            EXPECT_EQ(read_file(folder + "/" + file), bytes) << label << ": " << file;
        }
        std::vector<std::string> left = remove_folder(folder);
        for (const std::string& file : c.files) {
            left.erase(std::remove(left.begin(), left.end(), file), left.end());
        }
        EXPECT_TRUE(left.empty()) << label << " left " << left.front();
    }
}

// A run beyond the memory of a 32-bit process, or of a smaller address space
// set by ulimit, ends in the program's own message and exit 1, wherever the
// memory ran out, with the old outputs kept and no temporary file left; a
// pass that cannot fit is refused before any work.
TEST(CausticsCommand, RunsBeyondMemoryEndInTheProgramsMessageAndLeaveNoFile) {
    struct Case {
        const char* address_space_kb;  // for ulimit -v; null: the process's own
        std::vector<std::string> arguments;
        const char* message;  // a part of what stderr must say
    } cases[] = {
        {nullptr,
         {"--photons", "100000000"},
         "--photons 100000000: a pass of that many photons needs 3200 MB of memory at its peak, "
         "in one block of 2400 MB, more than this 32-bit process can hold (give fewer --photons, "
         "and more --passes for as many in all)"},
        // Only what can help is suggested: fewer photons, when the picture
        // alone is too large, cannot.
        {nullptr,
         {"--size", "4096x4096", "--reference", "--photons", "50000000"},
         "--size 4096x4096 with --reference and --photons 50000000: the render needs 6683 MB of "
         "memory at its peak, 5083 MB of it for the picture and 1600 MB for a pass's photons, "
         "more than this 32-bit process can hold (give a smaller --size)"},
        {nullptr,
         {"--size", "4096x4096", "--reference", "--photons", "1"},
         "--size 4096x4096 with --reference and --photons 1: the render needs 5084 MB of memory "
         "at its peak, 5083 MB of it for the picture and 0 MB for a pass's photons, more than "
         "this 32-bit process can hold (give a smaller --size)"},
        {nullptr,
         {"--size", "4096x4096", "--photons", "80000000"},
         "--size 4096x4096 and --photons 80000000: the render needs 4724 MB of memory at its "
         "peak, 2164 MB of it for the picture and 2560 MB for a pass's photons, more than this "
         "32-bit process can hold (give a smaller --size, or fewer --photons and more --passes)"},
        // The camera's points run out of room (where the rows traced on the
        // render's threads are joined).
        {"1200000",
         {"--size", "4096x4096", "--photons", "1000"},
         "not enough memory for 1000 photons a pass and a picture of 4096x4096"},
        // With one photon a pass there are no fewer to give.
        {"1200000",
         {"--size", "4096x4096", "--photons", "1"},
         "not enough memory for 1 photon a pass and a picture of 4096x4096 in this process "
         "(give a smaller --size)"},
        // The pass's photons do, though their block alone fits when it is
        // tried.
        {"150000", {"--photons", "5000000", "--size", "16x16"}, "not enough memory for 5000000"},
    };
    for (const Case& c : cases) {
        const std::string label = ::testing::PrintToString(c.arguments);
#if defined(__SANITIZE_ADDRESS__)
        // The sanitizer's shadow memory needs more address space than any
        // such limit leaves.
        if (c.address_space_kb != nullptr) {
            continue;
        }
#endif
        const std::string folder = make_temporary_folder();
        write_file(folder + "/out.png", "old picture");
        write_file(folder + "/out.json", "old JSON");
        std::vector<std::string> arguments = {
            "-c",
            std::string("ulimit -v ") + (c.address_space_kb ? c.address_space_kb : "unlimited") +
                " && exec \"$0\" \"$@\"",
            IRISFAN_CAUSTICS_PATH,
            "--quiet",
            "--threads",
            "3",
            "--out",
            folder + "/out.png",
            "--json",
            folder + "/out.json"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const CommandResult run = run_command("/bin/sh", arguments);
        EXPECT_EQ(run.exit_code, 1) << label << ": " << run.err;
        EXPECT_EQ(run.err.rfind("irisfan-caustics: ", 0), 0u) << label << ": " << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << label << ": " << run.err;
        EXPECT_EQ(read_file(folder + "/out.png"), "old picture") << label;
        EXPECT_EQ(read_file(folder + "/out.json"), "old JSON") << label;
        std::vector<std::string> left = remove_folder(folder);
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, (std::vector<std::string>{"out.json", "out.png"})) << label;
    }
}

// What a run of the built-in prism scene wrote: its picture and its JSON.
struct Written {
    std::string png;
    std::string json;
};

Written render(const std::vector<std::string>& more) {
    const std::string folder = make_temporary_folder();
    std::vector<std::string> arguments = {"--photons",       "40000",   "--size",
                                          "96x54",           "--quiet", "--out",
                                          folder + "/c.png", "--json",  folder + "/c.json"};
    arguments.insert(arguments.end(), more.begin(), more.end());
    const CommandResult run = run_command(IRISFAN_CAUSTICS_PATH, arguments);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out, "");
    Written written{read_file(folder + "/c.png"), read_file(folder + "/c.json")};
    remove_folder(folder);
    return written;
}

// The JSON, read; its times, the run's own, left out.
nlohmann::json without_times(const std::string& text) {
    nlohmann::json json = nlohmann::json::parse(text);
    json.erase("seconds");
    return json;
}

TEST(CausticsCommand, SamePictureOnOneAndEightThreads) {
    for (const std::vector<std::string>& run :
         {std::vector<std::string>{}, std::vector<std::string>{"--passes", "3", "--seed", "9"}}) {
        const std::string label = ::testing::PrintToString(run);
        std::vector<std::string> one = run, eight = run;
        one.insert(one.end(), {"--threads", "1"});
        eight.insert(eight.end(), {"--threads", "8"});
        const Written a = render(one), b = render(eight);
        ASSERT_EQ(a.png.substr(0, 4), "\x89PNG") << label;
        EXPECT_TRUE(a.png == b.png) << label;
        EXPECT_EQ(without_times(a.json), without_times(b.json)) << label;
    }
}

TEST(CausticsCommand, JsonAccountsForEveryPhoton) {
    const Written run = render({"--passes", "2"});
    const nlohmann::json json = nlohmann::json::parse(run.json);
    const nlohmann::json& photons = json.at("photons");
    const uint64_t emitted = photons.at("emitted");
    EXPECT_EQ(emitted, 80000u);  // two passes of 40000
    uint64_t total = 0;
    for (const auto& [outcome, count] : photons.at("outcomes").items()) {
        total += count.get<uint64_t>();
    }
    EXPECT_EQ(total, emitted);
    EXPECT_EQ(photons.at("outcomes").at("stored"), photons.at("stored"));
    EXPECT_EQ(json.at("glass").at(0).at("glass").get<std::string>().rfind("gltf: ior 1.5168", 0),
              0u)
        << run.json;
}

// The width of a PNG file, from its header.
uint32_t png_width(const std::string& png) {
    uint32_t width = 0;
    for (int k = 16; k < 20; ++k) {
        width = width << 8 | static_cast<unsigned char>(png[static_cast<size_t>(k)]);
    }
    return width;
}

// A picture as its PNG file holds it, three bytes a pixel.
struct Pixels {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    const unsigned char* at(int x, int y) const {
        return &rgb[(static_cast<size_t>(y) * width + x) * 3];
    }
};

Pixels decode_png(const std::string& png) {
    Pixels pixels;
    int channels = 0;
    unsigned char* data = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(png.data()),
                                                static_cast<int>(png.size()), &pixels.width,
                                                &pixels.height, &channels, 3);
    if (data != nullptr) {
        pixels.rgb.assign(data, data + static_cast<size_t>(pixels.width) * pixels.height * 3);
        stbi_image_free(data);
    }
    return pixels;
}

// The reference beside the render, at the same height, and for the prism
// each pure hue of the ramp found in both, red to violet along the spectrum
// in each: the shader's fit of the glass puts each where the glass's own
// index does, within a millimetre along a spectrum some 3.4 mm long from red
// to blue. Magenta, no wavelength's hue, has no place in the reference. A
// scene without the prism's one spectrum gets the colour difference alone.
//
// Beside the difference, its noise floor: the sphere's glass has no
// dispersion, so its two renders agree but for their noise, and the figure
// lies near its floor (19.3 against 19.1 here); the prism's differ in their
// colours (18.3 against 0.6). The prism's file, named by its path, is the
// prism, and each half of the picture is labelled in its corner: light
// letters on a dark box.
TEST(CausticsCommand, ReferenceSitsBesideTheRenderAndPlacesTheHues) {
    const std::string prism_file = std::string(IRISFAN_SOURCE_SCENES_DIR) + "/prism.gltf";
    for (const std::string& scene : {std::string("prism"), std::string("sphere"), prism_file}) {
        SCOPED_TRACE(scene);
        const Written run = render({scene, "--reference"});
        EXPECT_EQ(png_width(run.png), 2u * 96u + 4u);
        const Pixels picture = decode_png(run.png);
        ASSERT_EQ(picture.width, 2 * 96 + 4);
        for (int left : {0, 96 + 4}) {
            SCOPED_TRACE(left);
            EXPECT_EQ(picture.at(left + 1, 1)[0], 24);
            int lit = 0;
            for (int y = 3; y < 12; ++y) {
                for (int x = left + 3; x < left + 40; ++x) {
                    lit += picture.at(x, y)[0] == 200 ? 1 : 0;
                }
            }
            EXPECT_GT(lit, 20);
        }
        const nlohmann::json reference = nlohmann::json::parse(run.json).at("reference");
        EXPECT_GT(reference.at("caustic_pixels").get<uint64_t>(), 20u);
        const double difference = reference.at("mean_delta_e00").get<double>();
        const double floor = reference.at("noise_delta_e00").get<double>();
        EXPECT_GT(floor, 0.0);
        if (scene == "sphere") {
            EXPECT_NEAR(difference / floor, 1.0, 0.15) << run.json;
            EXPECT_FALSE(reference.contains("hues")) << run.json;
            continue;
        }
        EXPECT_GT(difference, 3.0 * floor) << run.json;
        const nlohmann::json& hues = reference.at("hues");
        const char* names[] = {"red", "yellow", "green", "cyan", "blue", "magenta"};
        ASSERT_EQ(hues.size(), 6u) << run.json;
        for (size_t h = 0; h < hues.size(); ++h) {
            SCOPED_TRACE(names[h]);
            EXPECT_EQ(hues[h].at("hue"), names[h]);
            if (h > 0) {
                EXPECT_GT(hues[h].at("library_m"), hues[h - 1].at("library_m"));
            }
            if (h == 5) {
                EXPECT_TRUE(hues[h].at("reference_m").is_null());
                continue;
            }
            if (h > 0) {
                EXPECT_GT(hues[h].at("reference_m"), hues[h - 1].at("reference_m"));
            }
            EXPECT_LT(std::fabs(hues[h].at("difference_m").get<double>()), 0.001);
        }
    }
}

// Every key of the JSON, at any depth, but the phases under "seconds" and
// the parameters under "params", which the README names elsewhere.
void collect_keys(const nlohmann::json& value, std::set<std::string>* keys) {
    if (value.is_array()) {
        for (const nlohmann::json& element : value) {
            collect_keys(element, keys);
        }
    }
    if (!value.is_object()) {
        return;
    }
    for (const auto& [key, member] : value.items()) {
        keys->insert(key);
        if (key != "seconds" && key != "params") {
            collect_keys(member, keys);
        }
    }
}

// The README's paragraph on --json names each key the program writes, and
// no other: the prism with --reference writes them all.
TEST(CausticsCommand, ReadmeNamesEveryJsonKey) {
    const std::string readme = read_file(IRISFAN_README_PATH);
    const size_t begin = readme.find("`--json FILE` writes");
    const size_t end = readme.find("the time of each phase.", begin);
    ASSERT_NE(begin, std::string::npos);
    ASSERT_NE(end, std::string::npos);
    // Each `key` in the paragraph: a quoted word of small letters, digits and
    // underscores. (Scanned by hand: <regex> trips GCC's maybe-uninitialized
    // warning in the sanitizers' build.)
    std::set<std::string> named;
    for (size_t open = readme.find('`', begin); open < end;) {
        const size_t close = readme.find('`', open + 1);
        if (close == std::string::npos || close >= end) {
            break;
        }
        const std::string word = readme.substr(open + 1, close - open - 1);
        if (!word.empty() &&
            word.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") == std::string::npos) {
            named.insert(word);
        }
        open = readme.find('`', close + 1);
    }
    std::set<std::string> written;
    collect_keys(nlohmann::json::parse(render({"--reference"}).json), &written);
    EXPECT_EQ(named, written);
}

// The README's picture of the installed folder names every built-in scene
// the program offers.
TEST(CausticsCommand, ReadmeListsEveryInstalledScene) {
    const std::string readme = read_file(IRISFAN_README_PATH);
    const size_t begin = readme.find("share/irisfan/scenes/");
    ASSERT_NE(begin, std::string::npos);
    const std::string line = readme.substr(begin, readme.find('\n', begin) - begin);
    for (const char* scene : kBuiltInScenes) {
        EXPECT_NE(line.find(scene), std::string::npos) << scene << " is not in: " << line;
    }
}

// A floor, a pane of glass over it (or of the floor's own material) and a
// point light over both, with a range (0: none): 2 from the floor, 1 from
// the pane, whose sphere is 0.71 across.
std::string pane_over_floor(const std::string& folder, bool glass, double range) {
    GltfFixture f;
    const int floor =
        f.add_vec3_accessor({-2, 0, -2, -2, 0, 2, 2, 0, 2, -2, 0, -2, 2, 0, 2, 2, 0, -2});
    const int pane = f.add_vec3_accessor({-0.5f, 1, -0.5f, -0.5f, 1, 0.5f, 0.5f, 1, 0.5f});
    f.doc["materials"] = {
        {{"name", "floor"}},
        {{"name", "pane"},
         {"extensions",
          {{"KHR_materials_transmission", {{"transmissionFactor", glass ? 1 : 0}}}}}}};
    f.add_node({{"mesh", f.add_mesh(floor, -1, -1, 0)}});
    f.add_node({{"mesh", f.add_mesh(pane, -1, -1, 1)}});
    nlohmann::json light = {{"type", "point"}, {"intensity", 10}};
    if (range > 0.0) {
        light["range"] = range;
    }
    f.doc["extensionsUsed"] = {"KHR_lights_punctual", "KHR_materials_transmission"};
    f.doc["extensions"] = {{"KHR_lights_punctual", {{"lights", {light}}}}};
    f.add_node(
        {{"translation", {0, 2, 0}}, {"extensions", {{"KHR_lights_punctual", {{"light", 0}}}}}});
    return write_fixture(f, folder, "pane", GltfForm::external_buffer);
}

// A render with no caustic says why, and goes on: the picture is the scene
// lit. Photons that reach the floor beyond their light's range carry no
// light and are not stored.
TEST(CausticsCommand, NoCausticSaysWhy) {
    struct Case {
        const char* name;
        bool glass;
        double range;
        std::vector<std::string> more;
        std::vector<std::string> says;
    } cases[] = {
        {"no glass",
         false,
         0.0,
         {},
         {"  no glass: no triangle's material has KHR_materials_transmission above 0, so the "
          "picture has no caustic\n"}},
        {"--glass with no glass",
         false,
         0.0,
         {"--glass", "crown"},
         {"  --glass has no glass material to go on\n"}},
        {"no glass, compared",
         false,
         0.0,
         {"--reference"},
         {"neither render has caustic light, so there is nothing to compare\n"}},
        {"a range short of the glass",
         true,
         0.25,
         {},
         {"  no light reaches the glass, so the picture has no caustic:\n"
          "    light 0: its range ends before it\n"}},
        {"a range that ends over the floor",
         true,
         1.5,
         {},
         {"irisfan: 1000 photons emitted, 0 stored\n",
          "  reached a receiver after glass beyond its light's range: ",
          "  no photon reached a receiver through the glass with light left, so the picture has "
          "no caustic\n"}},
        {"one photon", true, 0.0, {"--photons", "1"}, {"irisfan: 1 photon emitted, "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = make_temporary_folder();
        std::vector<std::string> arguments = {pane_over_floor(folder, c.glass, c.range),
                                              "--size",
                                              "32x18",
                                              "--out",
                                              folder + "/out.png",
                                              "--json",
                                              folder + "/out.json"};
        arguments.insert(arguments.end(), c.more.begin(), c.more.end());
        if (std::find(c.more.begin(), c.more.end(), "--photons") == c.more.end()) {
            arguments.insert(arguments.end(), {"--photons", "1000"});
        }
        const CommandResult run = run_command(IRISFAN_CAUSTICS_PATH, arguments);
        EXPECT_EQ(run.exit_code, 0) << run.err;
        for (const std::string& words : c.says) {
            EXPECT_NE(run.out.find(words), std::string::npos) << words << "\n" << run.out;
        }
        const nlohmann::json photons =
            nlohmann::json::parse(read_file(folder + "/out.json")).at("photons");
        if (c.range == 1.5) {
            // Those that miss the pane meet the floor first.
            const nlohmann::json& outcomes = photons.at("outcomes");
            EXPECT_EQ(photons.at("stored"), 0u);
            EXPECT_GT(outcomes.at("beyond_range").get<uint64_t>(), 100u);
            EXPECT_EQ(outcomes.at("beyond_range").get<uint64_t>() +
                          outcomes.at("absorbed").get<uint64_t>(),
                      1000u);
        }
        remove_folder(folder);
    }
}

TEST(CausticsCommand, HelpListsEveryOption) {
    const CommandResult help = run_command(IRISFAN_CAUSTICS_PATH, {"--help"});
    ASSERT_EQ(help.exit_code, 0) << help.err;
    for (const char* option :
         {"--glass NAME", "--white K", "--photons N", "--passes N", "--size WxH", "--threads N",
          "--seed S", "--out FILE.png", "--json FILE", "--library PATH", "--reference", "--quiet",
          "-h,--help", "--version"}) {
        EXPECT_NE(help.out.find(std::string("  ") + option), std::string::npos) << option;
    }
    EXPECT_NE(help.out.find("SCENE"), std::string::npos);
}

}  // namespace
