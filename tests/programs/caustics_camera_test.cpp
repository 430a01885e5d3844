// SPDX-License-Identifier: Apache-2.0
// irisfan-caustics and the scene's cameras: the picture takes the camera's
// shape, --camera picks one, and the summary and the JSON name it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "programs/camera_picture.h"
#include "tests/programs/run_command.h"

namespace {

// A triangle on the floor under a spot, and three cameras: 0 "Front", 4:3 as
// an editor writes it (the float nearest 4/3), 1 "Side", of no shape, and 2
// "Plan", orthographic and twice as wide as high, looking down.
const char kTwoCameras[] = R"({"asset": {"version": "2.0"}, "scene": 0,
  "scenes": [{"nodes": [0, 1, 2, 3, 4]}],
  "nodes": [{"mesh": 0}, {"camera": 0, "translation": [0, 1, 5]},
            {"camera": 2, "translation": [0, 5, 0], "rotation": [-0.7071068, 0, 0, 0.7071068]},
            {"camera": 1, "translation": [5, 1, 0], "rotation": [0, 0.7071068, 0, 0.7071068]},
            {"extensions": {"KHR_lights_punctual": {"light": 0}}, "translation": [0, 4, 0],
             "rotation": [-0.7071068, 0, 0, 0.7071068]}],
  "cameras": [{"name": "Front", "type": "perspective",
               "perspective": {"yfov": 0.6, "aspectRatio": 1.3333333730697632, "znear": 0.1}},
              {"name": "Side", "type": "perspective", "perspective": {"yfov": 0.8, "znear": 0.1}},
              {"name": "Plan", "type": "orthographic",
               "orthographic": {"xmag": 2, "ymag": 1, "znear": 0.1, "zfar": 20}}],
  "extensions": {"KHR_lights_punctual": {"lights": [{"type": "spot", "spot": {}, "intensity": 100}]}},
  "meshes": [{"primitives": [{"attributes": {"POSITION": 0}}]}],
  "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3",
                 "min": [-1, 0, -1], "max": [1, 0, 1]}],
  "bufferViews": [{"buffer": 0, "byteLength": 36}],
  "buffers": [{"byteLength": 36,
    "uri": "data:application/octet-stream;base64,AACAvwAAAAAAAIA/AACAPwAAAAAAAIA/AAAAAAAAAAAAAIC/"}]})";

// A file that is missing or can't be opened reads as an empty string rather than failing here, so
// a run that wrote no picture shows up later as a size of 0 by 0.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A PNG's width and height, from its header.
std::pair<uint32_t, uint32_t> png_size(const std::string& png) {
    // Reads four bytes from offset k, highest first as PNG stores them: 0, 0, 3, 192 give 3 * 256
    // + 192 = 960.
    auto at = [&png](size_t k) {
        uint32_t v = 0;
        // The bound on the string's size makes an empty or cut-off file give 0 or a partial number
        // instead of reading past its end. The cast to unsigned char below matters where char is
        // signed: a byte of 192 would otherwise be negative and set all the higher bits.
        for (size_t i = k; i < k + 4 && i < png.size(); ++i)
            v = v << 8 | static_cast<unsigned char>(png[i]);
        return v;
    };
    // The 8 bytes of signature and the 8 of the first chunk's length and type come first, so the
    // width starts at 16 and the height at 20.
    return {at(16), at(20)};
}

// Holds everything a test needs from one run, since its folder is gone by the time the test looks.
struct CameraRun {
    CommandResult result;
    std::string png, json;
    std::vector<std::string> left;  // what the folder held, the scene aside
};

// Writes the scene to a folder of its own, runs the program with `more` after the common
// arguments, and gathers what it wrote. It checks nothing itself, so that refused runs can be
// examined too.
CameraRun run(const std::vector<std::string>& more) {
    const std::string folder = make_temporary_folder();
    // The stream is a temporary, closed at the end of this statement, so the scene is wholly on
    // disk before the program starts.
    std::ofstream(folder + "/cameras.gltf") << kTwoCameras;
    std::vector<std::string> arguments = {
        folder + "/cameras.gltf", "--photons", "1000", "--out", folder + "/c.png", "--json",
        folder + "/c.json"};
    arguments.insert(arguments.end(), more.begin(), more.end());
    CameraRun r;
    r.result = run_command(IRISFAN_CAUSTICS_PATH, arguments);
    // Both files must be read before remove_folder below deletes them.
    r.png = read_file(folder + "/c.png");
    r.json = read_file(folder + "/c.json");
    for (const std::string& name : remove_folder(folder))
        if (name != "cameras.gltf")
            r.left.push_back(name);
    return r;
}

}  // namespace

TEST(CausticsCamera, PictureTakesTheCamerasShape) {
    const CameraRun front = run({});
    // Stops here on failure, because parsing an empty JSON text below would throw.
    ASSERT_EQ(front.result.exit_code, 0) << front.result.err;
    // No --size is given, so the height follows from the camera: 960 / (4/3) = 720.
    EXPECT_EQ(png_size(front.png), std::make_pair(960u, 720u));
    // The ratio is expected as 1.3333334, the shortest decimal that reads back as the same float
    // as the file's 1.3333333730697632.
    EXPECT_NE(front.result.out.find(
                  "1 triangle, 1 material, 1 light\n"
                  "  seen by camera 0 \"Front\": perspective, yfov 0.6, aspect ratio 1.3333334\n"),
              std::string::npos)
        << front.result.out;
    EXPECT_EQ(front.result.out.find("is not of the camera's shape"), std::string::npos);
    const nlohmann::json json = nlohmann::json::parse(front.json);
    // Whole objects are compared, so an additional member in "camera" would fail as well.
    EXPECT_EQ(json.at("camera"), nlohmann::json({{"index", 0}, {"name", "Front"}}));
    EXPECT_EQ(json.at("size"), nlohmann::json({960, 720}));

    // 64 / 48 is 4/3, while the camera's ratio is the float nearest to it. The two differ
    // slightly, and that difference must not bring the remark about the shape.
    const CameraRun squeezed = run({"--size", "64x48"});
    EXPECT_EQ(squeezed.result.out.find("is not of the camera's shape"), std::string::npos);
    // 96 / 54 is about 1.78 against the camera's 1.33, so the size asked for is kept and the
    // summary remarks on it.
    const CameraRun wide = run({"--size", "96x54"});
    EXPECT_EQ(png_size(wide.png), std::make_pair(96u, 54u));
    EXPECT_NE(wide.result.out.find("  the picture, 96x54, is not of the camera's shape: its "
                                   "vertical field of view is kept\n"),
              std::string::npos)
        << wide.result.out;
}

TEST(CausticsCamera, PicksTheCameraAskedFor) {
    // A name and an index must lead to the same camera. The index is the place in the file's
    // "cameras" list: the nodes reach camera 2 before camera 1.
    for (const char* choice : {"Side", "1"}) {
        const CameraRun side = run({"--camera", choice, "--size", "32x18"});
        ASSERT_EQ(side.result.exit_code, 0) << side.result.err;
        // The line must end right after yfov, as this camera has no aspect ratio to print.
        EXPECT_NE(side.result.out.find("  seen by camera 1 \"Side\": perspective, yfov 0.8\n"),
                  std::string::npos)
            << side.result.out;
        EXPECT_EQ(nlohmann::json::parse(side.json).at("camera").at("name"), "Side");
    }
    const CameraRun plan = run({"--camera", "Plan"});
    ASSERT_EQ(plan.result.exit_code, 0) << plan.result.err;
    // The shape is xmag / ymag = 2, so the height is 960 / 2 = 480.
    EXPECT_EQ(png_size(plan.png), std::make_pair(960u, 480u));
    EXPECT_NE(plan.result.out.find("  seen by camera 2 \"Plan\": orthographic, xmag 2, ymag 1\n"),
              std::string::npos)
        << plan.result.out;
    const CameraRun missing = run({"--camera", "Back"});
    EXPECT_EQ(missing.result.exit_code, 1);
    EXPECT_NE(missing.result.err.find("cameras.gltf: --camera \"Back\": has no camera of that "
                                      "name; its cameras are 0 \"Front\", 1 \"Side\", 2 \"Plan\""),
              std::string::npos)
        << missing.result.err;
    // A refused run must leave neither a picture nor a JSON file behind. The message's front() is
    // evaluated only when the check fails, and then the list isn't empty.
    EXPECT_TRUE(missing.left.empty()) << missing.left.front();
}

// 960 wide unless the height would pass 4096; the default size for a camera
// of no shape; an orthographic camera's shape is xmag over ymag.
TEST(CausticsCamera, SizeForACameraOfEachShape) {
    // Perspective rows carry xmag and ymag of 1, which would give a square if they were used by
    // mistake. At ratio 0.2 the width of 960 would need a height of 4800, so the height stops at
    // 4096 and the width becomes 4096 * 0.2 = 819.2, cut to 819. At ratio 1000 the height would be
    // 0.96, and 16 is expected instead. A negative xmag or ymag gives the same size as a positive
    // one.
    const struct {
        double aspect_ratio;
        bool orthographic;
        double xmag, ymag;
        int width, height;
    } cases[] = {
        {4.0 / 3.0, false, 1, 1, 960, 720}, {16.0 / 9.0, false, 1, 1, 960, 540},
        {0.2, false, 1, 1, 819, 4096},      {0.0, false, 1, 1, 960, 540},
        {1000.0, false, 1, 1, 960, 16},     {0.0, true, 2, 1, 960, 480},
        {0.0, true, -2, 1, 960, 480},       {0.0, true, 2, -1, 960, 480},
    };
    for (const auto& c : cases) {
        Camera camera;
        camera.aspect_ratio = c.aspect_ratio;
        camera.orthographic = c.orthographic;
        camera.xmag = c.xmag;
        camera.ymag = c.ymag;
        // Starting from 0, which no row expects, shows up an output that was never set.
        int width = 0, height = 0;
        picture_size_for(camera, &width, &height);
        EXPECT_EQ(width, c.width) << c.aspect_ratio;
        EXPECT_EQ(height, c.height) << c.aspect_ratio;
    }
}
