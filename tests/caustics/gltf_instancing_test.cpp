// SPDX-License-Identifier: Apache-2.0
// EXT_mesh_gpu_instancing: every copy of a mesh placed by its own
// translation, rotation and scale under its node's transform.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>

#include "tests/caustics/gltf_fixture.h"

using nlohmann::json;

namespace {

// Builds one-triangle files whose node carries instancing attributes, loads them through the
// fixture, and compares the placed corners with values worked by hand or the refusal with an
// expected phrase. Each test passes instanced_triangle a function that adds its accessors and
// returns the attributes object. That function runs after the mesh is made, so the positions are
// accessor 0 and the first attribute is accessor 1, a number the expected messages rely on.
const float half_sqrt2 = static_cast<float>(std::sqrt(0.5));

// A node of one triangle, (0,0,0) (1,0,0) (0,1,0), translated by (10,0,0),
// whose instancing attributes are the given accessors.
GltfFixture instanced_triangle(const std::function<json(GltfFixture*)>& attributes) {
    GltfFixture f;
    int mesh = f.add_mesh(f.add_vec3_accessor({0, 0, 0, 1, 0, 0, 0, 1, 0}));
    json node = {{"mesh", mesh}, {"translation", {10, 0, 0}}};
    node["extensions"]["EXT_mesh_gpu_instancing"]["attributes"] = attributes(&f);
    f.add_node(node);
    f.doc["extensionsUsed"] = {"EXT_mesh_gpu_instancing"};
    return f;
}

// The count is the caller's, not worked out from v, and must fit the type: 6 floats are 2 elements
// of VEC3.
int floats(GltfFixture* f, const std::vector<float>& v, const char* type, size_t count) {
    return f->add_accessor(v.data(), v.size() * sizeof(float), 5126, type, count);
}

// The three instances of the placement test, in floats.
json three_instances(GltfFixture* f) {
    // Quaternions are in glTF's order x, y, z, w, so (0, 0, 0, 1) is no rotation. Each instance
    // differs from the identity in its own way: the first not at all, the second turned and
    // lifted, the third doubled in size.
    return {
        {"TRANSLATION", floats(f, {0, 0, 0, 0, 5, 0, 0, 0, 0}, "VEC3", 3)},
        {"ROTATION", floats(f, {0, 0, 0, 1, 0, 0, half_sqrt2, half_sqrt2, 0, 0, 0, 1}, "VEC4", 3)},
        {"SCALE", floats(f, {1, 1, 1, 1, 1, 1, 2, 2, 2}, "VEC3", 3)}};
}

// The tolerance is wider than double precision because the rotations are stored as floats, which
// hold sqrt(1/2) to about 7 digits.
void expect_corners(const Triangle& t, const std::vector<Vec3>& expected, const std::string& what) {
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(t.p[k].x, expected[k].x, 1e-6) << what << " corner " << k;
        EXPECT_NEAR(t.p[k].y, expected[k].y, 1e-6) << what << " corner " << k;
        EXPECT_NEAR(t.p[k].z, expected[k].z, 1e-6) << what << " corner " << k;
    }
}

}  // namespace

// Worked by hand: each instance's T * R * S, then the node's +10 in x.
TEST(GltfInstancing, PlacesEveryInstanceUnderItsNode) {
    Scene scene = load_fixture(instanced_triangle(three_instances));
    ASSERT_EQ(scene.triangles.size(), 3u);
    expect_corners(scene.triangles[0], {{10, 0, 0}, {11, 0, 0}, {10, 1, 0}}, "instance 0");
    // 90 degrees about +Z takes (x,y) to (-y,x), then up 5.
    expect_corners(scene.triangles[1], {{10, 5, 0}, {10, 6, 0}, {9, 5, 0}}, "instance 1");
    // The scale acts before the node's translation: corner (1,0,0) becomes (2,0,0), then (12,0,0).
    // In the other order it would land at 22.
    expect_corners(scene.triangles[2], {{10, 0, 0}, {12, 0, 0}, {10, 2, 0}}, "instance 2");
    // Turning about Z and scaling evenly both leave the face on +Z.
    for (const Triangle& t : scene.triangles)
        EXPECT_NEAR(t.n[0].z, 1.0, 1e-12);
}

// Rotations as normalized shorts (KHR_mesh_quantization's form), with no
// translation or scale: 23170 / 32767 is sqrt(1/2) to 5 digits, and the
// quaternion is normalized again before use.
TEST(GltfInstancing, ReadsQuantizedRotations) {
    Scene scene = load_fixture(instanced_triangle([](GltfFixture* f) {
        // Two quaternions of four shorts, 16 bytes; the normalized flag passed below makes 32767
        // stand for 1.
        const int16_t q[8] = {0, 0, 0, 32767, 0, 0, 23170, 23170};
        return json{{"ROTATION", f->add_accessor(q, sizeof q, 5122, "VEC4", 2, true)}};
    }));
    ASSERT_EQ(scene.triangles.size(), 2u);
    expect_corners(scene.triangles[0], {{10, 0, 0}, {11, 0, 0}, {10, 1, 0}}, "no rotation");
    // Without the lift of 5, (1,0) turns to (0,1) and (0,1) to (-1,0), then 10 is added in x.
    expect_corners(scene.triangles[1], {{10, 0, 0}, {10, 1, 0}, {9, 0, 0}}, "90 degrees");
}

TEST(GltfInstancing, RefusesInstancesItCannotPlace) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* name;
        // Run once per case on a fresh fixture, so accessor numbers start over each time.
        std::function<json(GltfFixture*)> attributes;
        const char* expected;
    } cases[] = {
        {"counts that differ",
         [](GltfFixture* f) {
             return json{{"TRANSLATION", floats(f, {0, 0, 0, 1, 0, 0}, "VEC3", 2)},
                         {"SCALE", floats(f, {1, 1, 1}, "VEC3", 1)}};
         },
         "node 0's EXT_mesh_gpu_instancing attributes give 2 and 1 instances"},
        {"no attribute it reads",
         [](GltfFixture* f) {
             return json{{"_ID", floats(f, {0}, "SCALAR", 1)}};
         },
         "has none of TRANSLATION, ROTATION and SCALE"},
        {"an accessor that does not exist",
         [](GltfFixture*) {
             return json{{"SCALE", 9}};
         },
         "node 0 EXT_mesh_gpu_instancing SCALE names accessor 9, which does not exist"},
        {"translations of the wrong type",
         [](GltfFixture* f) {
             return json{{"TRANSLATION", floats(f, {0, 0, 0, 0}, "VEC4", 1)}};
         },
         "TRANSLATION (accessor 1) has the wrong type"},
        {"a rotation of no length",
         [](GltfFixture* f) {
             return json{{"ROTATION", floats(f, {0, 0, 0, 0}, "VEC4", 1)}};
         },
         "node 0's instance 0 has a rotation that is not a unit quaternion"},
        {"a translation that is not a number",
         [nan](GltfFixture* f) {
             // The NaN is the fifth float, the y of instance 1, so the message has to name the
             // second instance and not the first.
             return json{{"TRANSLATION", floats(f, {0, 0, 0, 0, nan, 0}, "VEC3", 2)}};
         },
         "node 0's instance 1 has a transform that is not finite"},
    };
    for (const auto& c : cases) {
        std::string message = refusal(instanced_triangle(c.attributes));
        EXPECT_NE(message.find(c.expected), std::string::npos) << c.name << ": " << message;
    }
}
