// SPDX-License-Identifier: Apache-2.0
// Textured receivers: a floor's base colour is its texel, decoded from sRGB,
// times its baseColorFactor, wherever the image comes from, by the
// sampler's wrap and filter, through TEXCOORD_n and KHR_texture_transform;
// and an image that cannot be had is refused by name.
#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "caustics/gltf_loader.h"
#include "caustics/receiver_colour.h"
#include "display/png_writer.h"
#include "tests/caustics/gltf_fixture.h"

using nlohmann::json;

namespace {

// 2x2 texels, row 0 at the top (v from 0 to 0.5): dark red, green; blue,
// white.
const unsigned char kTexels[12] = {200, 30, 10, 20, 180, 40, 10, 20, 220, 255, 255, 255};
const double kFactor[3] = {0.5, 1.0, 0.75};

// The sRGB curve, as the standard gives it.
double linear(unsigned char byte) {
    const double c = byte / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Texel (x, y) on the floor: decoded, times the factor.
Rgb on_floor(int x, int y) {
    const unsigned char* p = &kTexels[3 * (2 * y + x)];
    return {linear(p[0]) * kFactor[0], linear(p[1]) * kFactor[1], linear(p[2]) * kFactor[2]};
}

std::vector<uint8_t> checker_png() {
    return encode_png(Picture{2, 2, {kTexels, kTexels + 12}});
}

void expect_colour(Rgb got, Rgb want, const std::string& where) {
    EXPECT_NEAR(got.r, want.r, 1e-12) << where;
    EXPECT_NEAR(got.g, want.g, 1e-12) << where;
    EXPECT_NEAR(got.b, want.b, 1e-12) << where;
}

// The unit triangle as a floor whose TEXCOORD_0 is its (x, y) and whose
// TEXCOORD_1 is (1 - x, y), textured by `image`, through `texture_info`.
GltfFixture textured_floor(json image, json texture_info = json::object(),
                           json sampler = {{"magFilter", 9728}}) {
    GltfFixture f;
    const std::vector<float> corners = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const int mesh = f.add_mesh(f.add_vec3_accessor(corners), -1, -1, 0);
    for (const auto& [set, uv] :
         {std::pair<const char*, std::vector<float>>{"TEXCOORD_0", {0, 0, 1, 0, 0, 1}},
          {"TEXCOORD_1", {1, 0, 0, 0, 1, 1}}}) {
        const int view = f.add_view(uv.data(), uv.size() * sizeof(float));
        f.doc["accessors"].push_back(
            {{"bufferView", view}, {"componentType", 5126}, {"count", 3}, {"type", "VEC2"}});
        f.doc["meshes"][mesh]["primitives"][0]["attributes"][set] = f.doc["accessors"].size() - 1;
    }
    f.add_node({{"mesh", mesh}});
    texture_info["index"] = 0;
    f.doc["materials"] = {{{"pbrMetallicRoughness",
                            {{"baseColorFactor", {kFactor[0], kFactor[1], kFactor[2], 1}},
                             {"baseColorTexture", texture_info}}}}};
    f.doc["textures"] = {{{"source", 0}, {"sampler", 0}}};
    f.doc["samplers"] = {sampler};
    f.doc["images"] = {image};
    return f;
}

json data_uri_image() {
    return {{"uri", "data:image/png;base64," + base64(checker_png())}};
}

// The floor's colour where a ray meets it at (x, y).
Rgb floor_colour(const Scene& scene, double x, double y) {
    return receiver_colour(scene, Hit{1.0, 0, x, y});
}

// Texel centres the floor reaches, and the one it does not, read from the
// texture itself.
void expect_checker(const Scene& scene, const std::string& form) {
    ASSERT_EQ(scene.textures.size(), 1u) << form;
    ASSERT_EQ(scene.texcoords.size(), scene.triangles.size()) << form;
    expect_colour(floor_colour(scene, 0.25, 0.25), on_floor(0, 0), form + " at texel 0, 0");
    expect_colour(floor_colour(scene, 0.6, 0.25), on_floor(1, 0), form + " at texel 1, 0");
    expect_colour(floor_colour(scene, 0.25, 0.6), on_floor(0, 1), form + " at texel 0, 1");
    const Rgb white = texture_colour(scene.textures[0], 0.75, 0.75);
    expect_colour(white, {1, 1, 1}, form + " at texel 1, 1");
}

TEST(GltfTextures, FloorTakesItsTexelWhereverTheImageIs) {
    expect_checker(load_fixture(textured_floor(data_uri_image())), "a data: URI");

    GltfFixture beside = textured_floor({{"uri", "checker.png"}});
    const std::string folder = fixture_folder();
    const std::vector<uint8_t> png = checker_png();
    std::ofstream(folder + "/checker.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    Scene scene;
    std::string error;
    ASSERT_TRUE(load_gltf_scene(write_fixture(beside, folder, "floor", GltfForm::external_buffer),
                                &scene, &error))
        << error;
    expect_checker(scene, "a file beside the scene");

    GltfFixture embedded = textured_floor(json::object());
    embedded.doc["images"][0] = {{"bufferView", embedded.add_view(png.data(), png.size())},
                                 {"mimeType", "image/png"}};
    expect_checker(load_fixture(embedded, GltfForm::binary), "a buffer view of a .glb");
}

TEST(GltfTextures, SampledByWrapFilterSetAndTransform) {
    const json nearest = {{"magFilter", 9728}};
    const auto transform = [](json t) {
        return json{{"extensions", {{"KHR_texture_transform", t}}}};
    };
    const json past_the_edge = transform({{"offset", {1.5, 0}}});  // u 0.25 reads at 1.75
    const auto mean = [](Rgb a, Rgb b) { return (a + b) * 0.5; };
    struct Case {
        const char* name;
        json sampler, texture_info;
        double x, y;
        Rgb want;
    } cases[] = {
        {"repeat", nearest, past_the_edge, 0.25, 0.25, on_floor(1, 0)},
        {"clamp to edge",
         {{"magFilter", 9728}, {"wrapS", 33071}},
         past_the_edge,
         0.1,
         0.25,
         on_floor(1, 0)},
        {"mirrored repeat",
         {{"magFilter", 9728}, {"wrapS", 33648}},
         past_the_edge,
         0.25,
         0.25,
         on_floor(0, 0)},
        {"bilinear, half way between two texels",
         {{"magFilter", 9729}},
         json::object(),
         0.5,
         0.25,
         mean(on_floor(0, 0), on_floor(1, 0))},
        {"no filter given: bilinear", json::object(), json::object(), 0.5, 0.25,
         mean(on_floor(0, 0), on_floor(1, 0))},
        {"a quarter turn", nearest, transform({{"rotation", std::acos(0.0)}}), 0.25, 0.1,
         on_floor(0, 1)},
        {"scaled", nearest, transform({{"scale", {0.5, 3.0}}}), 0.9, 0.1, on_floor(0, 0)},
        {"TEXCOORD_1", nearest, {{"texCoord", 1}}, 0.25, 0.25, on_floor(1, 0)},
        {"TEXCOORD_1 by the transform", nearest, transform({{"texCoord", 1}}), 0.25, 0.25,
         on_floor(1, 0)},
    };
    for (const Case& c : cases) {
        const Scene scene =
            load_fixture(textured_floor(data_uri_image(), c.texture_info, c.sampler));
        expect_colour(floor_colour(scene, c.x, c.y), c.want, c.name);
    }
}

// An image in a buffer view that says it runs past the buffer's end.
GltfFixture beyond_its_buffer() {
    GltfFixture f = textured_floor(json::object());
    const std::vector<uint8_t> png = checker_png();
    const int view = f.add_view(png.data(), png.size());
    f.doc["bufferViews"][view]["byteLength"] = png.size() + 4096;
    f.doc["images"][0] = {{"bufferView", view}, {"mimeType", "image/png"}};
    return f;
}

TEST(GltfTextures, AnImageThatCannotBeHadIsRefusedByName) {
    const std::vector<uint8_t> not_png = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'};
    // The checker with its pixels' chunk stating 2 GB: the decoder would
    // reserve that much before finding the bytes missing.
    std::vector<uint8_t> huge_chunk = checker_png();
    const std::string idat = "IDAT";
    const auto type = std::search(huge_chunk.begin(), huge_chunk.end(), idat.begin(), idat.end());
    ASSERT_NE(type, huge_chunk.end());
    *(type - 4) = 0x7f;
    // The checker cut off after its pixels' chunk's type.
    std::vector<uint8_t> cut_short = checker_png();
    cut_short.resize(static_cast<size_t>(
        std::search(cut_short.begin(), cut_short.end(), idat.begin(), idat.end()) -
        cut_short.begin() + 4));
    // The checker without its end chunk, five stray bytes in its place: the
    // decoder would take a chunk's length from them and the bytes past them.
    std::vector<uint8_t> no_end = checker_png();
    no_end.resize(no_end.size() - 12);
    no_end.insert(no_end.end(), {0x3f, 0x00, 0x00, 0x80, 0x3f});
    struct Case {
        const char* name;
        GltfFixture fixture;
        const char* message;
    } cases[] = {
        {"missing", textured_floor({{"uri", "missing.png"}}),
         "material 0's baseColorTexture's image 0 (\"missing.png\") cannot be read"},
        {"outside the folder", textured_floor({{"uri", "../checker.png"}}),
         "which is not a data: URI or a relative path inside the file's folder"},
        {"undecodable", textured_floor({{"uri", "data:image/png;base64," + base64(not_png)}}),
         "material 0's baseColorTexture's image 0 cannot be decoded as PNG or JPEG"},
        {"a chunk past the end",
         textured_floor({{"uri", "data:image/png;base64," + base64(huge_chunk)}}),
         "material 0's baseColorTexture's image 0 cannot be decoded as PNG: a chunk runs past"},
        {"a chunk cut short",
         textured_floor({{"uri", "data:image/png;base64," + base64(cut_short)}}),
         "material 0's baseColorTexture's image 0 cannot be decoded as PNG: a chunk runs past"},
        {"no end chunk", textured_floor({{"uri", "data:image/png;base64," + base64(no_end)}}),
         "material 0's baseColorTexture's image 0 cannot be decoded as PNG: a chunk runs past"},
        {"no such set", textured_floor(data_uri_image(), {{"texCoord", 2}}),
         "mesh 0 primitive 0 has no TEXCOORD_2"},
        {"a buffer view past its buffer's end", beyond_its_buffer(), "does not lie in its buffer"},
    };
    for (const Case& c : cases) {
        const std::string message = refusal(c.fixture);
        EXPECT_NE(message.find(c.message), std::string::npos) << c.name << ": " << message;
    }
}

}  // namespace
