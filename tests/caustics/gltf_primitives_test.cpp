// SPDX-License-Identifier: Apache-2.0
// Primitives beyond plain triangle lists: strips and fans read as the
// triangles they are, points, lines and skinned meshes left out with a note,
// morph targets added in at their weights, sparse accessors made whole; and a
// light placed at a scale of 0, which a renderer goes on with, noted.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/caustics/gltf_fixture.h"

using nlohmann::json;

namespace {

bool has_note(const Scene& scene, const std::string& text) {
    return std::find(scene.notes.begin(), scene.notes.end(), text) != scene.notes.end();
}

// The corners of each triangle, in order, and that each faces +Z.
std::vector<std::vector<double>> corners_facing_up(const Scene& scene) {
    std::vector<std::vector<double>> corners;
    for (const Triangle& t : scene.triangles) {
        corners.push_back({t.p[0].x, t.p[0].y, t.p[1].x, t.p[1].y, t.p[2].x, t.p[2].y});
        for (const Vec3& n : t.n)
            EXPECT_EQ(n.z, 1.0);
    }
    return corners;
}

// The unit square as a strip and as a fan, plain and indexed: glTF 2.0 turns
// every other triangle of a strip so that all face the way the first does.
TEST(GltfPrimitives, ReadsStripsAndFansAsTheirTriangles) {
    const struct {
        const char* name;
        int mode;
        std::vector<float> positions;
        std::vector<uint32_t> indices;  // none: the positions in order
        std::vector<std::vector<double>> triangles;
    } cases[] = {
        {"a strip",
         5,
         {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0},
         {},
         {{0, 0, 1, 0, 0, 1}, {1, 0, 1, 1, 0, 1}}},
        {"an indexed strip",
         5,
         {1, 1, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0},
         {3, 2, 1, 0},
         {{0, 0, 1, 0, 0, 1}, {1, 0, 1, 1, 0, 1}}},
        {"a fan",
         6,
         {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0},
         {},
         {{1, 0, 1, 1, 0, 0}, {1, 1, 0, 1, 0, 0}}},
        {"a strip of two vertices", 5, {0, 0, 0, 1, 0, 0}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GltfFixture f;
        const int positions = f.add_vec3_accessor(c.positions);
        const int indices = c.indices.empty() ? -1 : f.add_index_accessor(c.indices, 5123);
        f.add_node({{"mesh", f.add_mesh(positions, -1, indices)}});
        f.doc["meshes"][0]["primitives"][0]["mode"] = c.mode;
        const Scene scene = load_fixture(f);
        EXPECT_EQ(corners_facing_up(scene), c.triangles);
        EXPECT_TRUE(scene.notes.empty());
    }
}

// What has no surface, or no place without its joints, is left out, each
// with a note, and the rest of the file is read.
TEST(GltfPrimitives, LeavesOutPointsLinesAndSkinsWithANote) {
    GltfFixture f;
    const int positions = f.add_vec3_accessor({0, 0, 0, 1, 0, 0, 0, 1, 0});
    const int mesh = f.add_mesh(positions);
    const json triangle = f.doc["meshes"][mesh]["primitives"][0];
    for (int mode : {0, 1, 2, 3}) {
        json primitive = triangle;
        primitive["mode"] = mode;
        f.doc["meshes"][mesh]["primitives"].push_back(primitive);
    }
    f.add_node({{"mesh", mesh}});
    const int joint = f.add_node({{"translation", {0, 0, 1}}});
    f.add_node({{"mesh", mesh}, {"skin", 0}});
    f.doc["skins"] = {{{"joints", {joint}}}};
    const Scene scene = load_fixture(f);
    EXPECT_EQ(scene.triangles.size(), 1u);
    EXPECT_EQ(scene.notes, (std::vector<std::string>{
                               "mesh 0 primitive 1 is points, which have no surface: left out",
                               "mesh 0 primitive 2 is lines, which have no surface: left out",
                               "mesh 0 primitive 3 is line loops, which have no surface: left out",
                               "mesh 0 primitive 4 is line strips, which have no surface: left out",
                               "node 2's mesh is skinned, which is not read: left out"}));
    EXPECT_TRUE(has_note(scene, "node 2's mesh is skinned, which is not read: left out"));
}

// A triangle with one morph target, which lifts it by 1 along Z and turns its
// normal: placed at the node's weights, else the mesh's, else none.
TEST(GltfPrimitives, PlacesMorphTargetsByTheirWeights) {
    const struct {
        const char* name;
        json mesh_weights;  // null: none
        json node_weights;
        double z;
    } cases[] = {
        {"no weights", nullptr, nullptr, 0.0},
        {"the mesh's", {0.5}, nullptr, 0.5},
        {"the node's over the mesh's", {0.5}, {2.0}, 2.0},
        {"a weight of 0", {0.0}, nullptr, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GltfFixture f;
        const int positions = f.add_vec3_accessor({0, 0, 0, 1, 0, 0, 0, 1, 0});
        const int normals = f.add_vec3_accessor({0, 0, 1, 0, 0, 1, 0, 0, 1});
        const int lift = f.add_vec3_accessor({0, 0, 1, 0, 0, 1, 0, 0, 1});
        const int turn = f.add_vec3_accessor({0, 1, -1, 0, 1, -1, 0, 1, -1});
        json node = {{"mesh", f.add_mesh(positions, normals)}};
        f.doc["meshes"][0]["primitives"][0]["targets"] = {{{"POSITION", lift}, {"NORMAL", turn}}};
        if (!c.mesh_weights.is_null())
            f.doc["meshes"][0]["weights"] = c.mesh_weights;
        if (!c.node_weights.is_null())
            node["weights"] = c.node_weights;
        f.add_node(node);
        const Scene scene = load_fixture(f);
        ASSERT_EQ(scene.triangles.size(), 1u);
        const double w = c.z;
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(scene.triangles[0].p[k].z, w);
            // (0, w, 1 - w), normalized.
            const double n = std::sqrt(w * w + (1 - w) * (1 - w));
            EXPECT_NEAR(scene.triangles[0].n[k].y, w / n, 1e-15);
            EXPECT_NEAR(scene.triangles[0].n[k].z, (1 - w) / n, 1e-15);
        }
    }
}

TEST(GltfPrimitives, NotesAPointLightAtAScaleOfZero) {
    GltfFixture f;
    f.add_node({{"mesh", f.add_mesh(f.add_vec3_accessor({0, 0, 0, 1, 0, 0, 0, 1, 0}))}});
    f.doc["extensions"]["KHR_lights_punctual"]["lights"] = {{{"type", "point"}}};
    f.add_node({{"translation", {0, 0, 2}},
                {"scale", {0, 0, 0}},
                {"extensions", {{"KHR_lights_punctual", {{"light", 0}}}}}});
    const Scene scene = load_fixture(f);
    ASSERT_EQ(scene.lights.size(), 1u);
    EXPECT_EQ(scene.lights[0].position.z, 2.0);
    EXPECT_EQ(scene.notes,
              std::vector<std::string>{"node 1 places light 0 at a scale of 0, which "
                                       "lights do not take: it shines as if unscaled"});
}

// A sparse accessor is its buffer view's elements (or zeros, with none) with
// its sparse values in their places: here the unit triangle's third corner
// lifted to z = 2, and a morph target of zeros but for its second corner's
// lift of 3.
TEST(GltfPrimitives, ReadsSparseAccessorsMadeWhole) {
    GltfFixture f;
    const int positions = f.add_vec3_accessor({0, 0, 0, 1, 0, 0, 0, 1, 0});
    const uint8_t corners[] = {2, 1};
    const int indices = f.add_view(corners, sizeof corners);
    const float lifted[] = {0, 1, 2};
    const float lift[] = {0, 0, 3};
    const int lifted_view = f.add_view(lifted, sizeof lifted);
    const int lift_view = f.add_view(lift, sizeof lift);
    const auto sparse = [&](int byte_offset, int values) {
        return json{
            {"count", 1},
            {"indices",
             {{"bufferView", indices}, {"byteOffset", byte_offset}, {"componentType", 5121}}},
            {"values", {{"bufferView", values}}}};
    };
    f.doc["accessors"][positions]["sparse"] = sparse(0, lifted_view);
    f.doc["accessors"].push_back({{"componentType", 5126},
                                  {"count", 3},
                                  {"type", "VEC3"},
                                  {"sparse", sparse(1, lift_view)}});
    f.add_node({{"mesh", f.add_mesh(positions)}});
    f.doc["meshes"][0]["primitives"][0]["targets"] = {{{"POSITION", 1}}};
    f.doc["meshes"][0]["weights"] = {1.0};
    const Scene scene = load_fixture(f);
    ASSERT_EQ(scene.triangles.size(), 1u);
    EXPECT_EQ(scene.triangles[0].p[0].z, 0.0);
    EXPECT_EQ(scene.triangles[0].p[1].z, 3.0);
    EXPECT_EQ(scene.triangles[0].p[2].z, 2.0);
    // Indices that do not increase below the count are refused.
    f.doc["accessors"][positions]["sparse"]["indices"]["byteOffset"] = 0;
    f.doc["accessors"][positions]["sparse"]["count"] = 2;
    f.doc["accessors"][positions]["sparse"]["values"]["bufferView"] = positions;
    EXPECT_NE(refusal(f).find("sparse index 1 is out of range or out of order"), std::string::npos)
        << refusal(f);
}

TEST(GltfPrimitives, RefusesWeightsThatDoNotMatchTheTargets) {
    GltfFixture f;
    const int positions = f.add_vec3_accessor({0, 0, 0, 1, 0, 0, 0, 1, 0});
    f.add_node({{"mesh", f.add_mesh(positions)}, {"weights", {1.0, 0.5}}});
    f.doc["meshes"][0]["primitives"][0]["targets"] = {{{"POSITION", positions}}};
    EXPECT_NE(refusal(f).find("mesh 0 primitive 0 has 1 morph targets, and its weights are 2: "
                              "glTF 2.0 asks for one weight for each target"),
              std::string::npos)
        << refusal(f);
}

}  // namespace
