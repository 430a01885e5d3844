// SPDX-License-Identifier: Apache-2.0
// irisfan-caustics on a textured floor: seen from straight above under a
// sun straight down, each half of the floor is its texel's colour, decoded
// from sRGB, in the EXR's linear light: the ratio of the two halves is the
// ratio of the two texels, channel by channel.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "caustics/exr_picture.h"
#include "display/png_writer.h"
#include "tests/caustics/gltf_fixture.h"
#include "tests/programs/run_command.h"
#include "tests/support/exr_reading.h"

using nlohmann::json;

namespace {

// The sRGB curve, as the standard gives it.
double linear(unsigned char byte) {
    const double c = byte / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

TEST(CausticsTexture, FloorShowsItsTexelsInLinearLight) {
    // Two texels: the floor's half at x < 0, and at x > 0.
    const unsigned char texels[6] = {200, 30, 10, 20, 180, 40};
    GltfFixture f;
    const int positions = f.add_vec3_accessor({-1, 0, -1, -1, 0, 1, 1, 0, 1, 1, 0, -1});
    const int normals = f.add_vec3_accessor({0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0});
    const int indices = f.add_index_accessor({0, 1, 2, 0, 2, 3}, 5125);
    const int mesh = f.add_mesh(positions, normals, indices, 0);
    const std::vector<float> uv = {0, 0, 0, 1, 1, 1, 1, 0};
    f.doc["accessors"].push_back({{"bufferView", f.add_view(uv.data(), uv.size() * sizeof(float))},
                                  {"componentType", 5126},
                                  {"count", 4},
                                  {"type", "VEC2"}});
    f.doc["meshes"][mesh]["primitives"][0]["attributes"]["TEXCOORD_0"] =
        f.doc["accessors"].size() - 1;
    f.add_node({{"mesh", mesh}});
    f.doc["materials"] = {{{"pbrMetallicRoughness", {{"baseColorTexture", {{"index", 0}}}}}}};
    f.doc["textures"] = {{{"source", 0}, {"sampler", 0}}};
    f.doc["samplers"] = {{{"magFilter", 9728}}};
    f.doc["images"] = {{{"uri", "data:image/png;base64," +
                                    base64(encode_png(Picture{2, 1, {texels, texels + 6}}))}}};
    // Straight down: -Z turned a quarter about X.
    const json down = {-0.7071067811865476, 0, 0, 0.7071067811865476};
    f.doc["extensionsUsed"] = {"KHR_lights_punctual"};
    f.doc["extensions"]["KHR_lights_punctual"]["lights"] = {
        {{"type", "directional"}, {"intensity", 100.0}}};
    f.add_node({{"rotation", down}, {"extensions", {{"KHR_lights_punctual", {{"light", 0}}}}}});
    f.doc["cameras"] = {
        {{"type", "perspective"}, {"perspective", {{"yfov", 0.5}, {"znear", 0.01}}}}};
    f.add_node({{"rotation", down}, {"translation", {0, 3, 0}}, {"camera", 0}});

    const std::string folder = fixture_folder();
    const std::string scene = write_fixture(f, folder, "floor", GltfForm::external_buffer);
    const CommandResult run = run_command(
        IRISFAN_CAUSTICS_PATH,
        {scene, "--photons", "1000", "--size", "64x36", "--quiet", "--out", folder + "/floor.exr"});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const std::string bytes = read_file(folder + "/floor.exr");
    LinearPicture picture{0, 0, {}};
    std::string error;
    ASSERT_TRUE(read_exr(std::vector<unsigned char>(bytes.begin(), bytes.end()), &picture, &error))
        << error;
    ASSERT_EQ(picture.width, 64);
    const Rgb left = picture.radiance[18 * 64 + 20], right = picture.radiance[18 * 64 + 44];
    ASSERT_GT(right.g, 0.0);
    // Each channel rounded to a half float: 1/1024 at most, each side.
    EXPECT_NEAR(left.r / right.r, linear(200) / linear(20), 3e-3 * linear(200) / linear(20));
    EXPECT_NEAR(left.g / right.g, linear(30) / linear(180), 3e-3 * linear(30) / linear(180));
    EXPECT_NEAR(left.b / right.b, linear(10) / linear(40), 3e-3 * linear(10) / linear(40));
}

}  // namespace
