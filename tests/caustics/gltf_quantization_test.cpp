// SPDX-License-Identifier: Apache-2.0
// KHR_mesh_quantization: positions as bytes and shorts, plain or normalized,
// brought back to size by the node's transform; normals as normalized bytes
// and shorts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "tests/caustics/gltf_fixture.h"

using nlohmann::json;

namespace {

// Nine components of the given size, little-endian, each vertex padded to
// four bytes as glTF requires of byte and short vertex attributes.
std::vector<uint8_t> packed(const std::vector<int>& values, size_t size) {
    std::vector<uint8_t> bytes;
    for (size_t v = 0; v < values.size(); v += 3) {
        for (size_t k = 0; k < 3; ++k)
            for (size_t b = 0; b < size; ++b)
                bytes.push_back(
                    static_cast<uint8_t>(static_cast<uint32_t>(values[v + k]) >> (8 * b)));
        while (bytes.size() % 4)
            bytes.push_back(0);
    }
    return bytes;
}

int quantized(GltfFixture* f, const std::vector<int>& values, int component_type, bool normalized) {
    size_t size = component_type == 5120 || component_type == 5121 ? 1 : 2;
    std::vector<uint8_t> bytes = packed(values, size);
    int accessor = f->add_accessor(bytes.data(), bytes.size(), component_type, "VEC3",
                                   values.size() / 3, normalized);
    f->doc["bufferViews"][f->doc["accessors"][accessor]["bufferView"].get<int>()]["byteStride"] =
        bytes.size() / (values.size() / 3);
    return accessor;
}

}  // namespace

// Each corner worked by hand: the stored integer, divided as glTF divides a
// normalized one (127, 255, 32767, 65535; the most negative clamped to -1),
// then the node's scale and translation.
TEST(GltfQuantization, DequantizesPositionsByTheNodeTransform) {
    const struct {
        const char* name;
        int component_type;
        bool normalized;
        std::vector<int> corners;
        Vec3 expected[3];
    } cases[] = {
        {"unsigned shorts",
         5123,
         false,
         {0, 0, 0, 1000, 0, 0, 0, 65535, 0},
         {{0, 0, 0}, {1000, 0, 0}, {0, 65535, 0}}},
        {"shorts",
         5122,
         false,
         {-1000, 0, 0, 1000, 0, 0, 0, -32768, 7},
         {{-1000, 0, 0}, {1000, 0, 0}, {0, -32768, 7}}},
        {"bytes",
         5120,
         false,
         {-128, 0, 0, 127, 0, 0, 0, 5, 0},
         {{-128, 0, 0}, {127, 0, 0}, {0, 5, 0}}},
        {"unsigned bytes",
         5121,
         false,
         {0, 0, 0, 255, 0, 0, 0, 9, 0},
         {{0, 0, 0}, {255, 0, 0}, {0, 9, 0}}},
        {"normalized shorts",
         5122,
         true,
         {-32768, 0, 0, 32767, 0, 0, 0, 16384, 0},
         {{-1, 0, 0}, {1, 0, 0}, {0, 16384 / 32767.0, 0}}},
        {"normalized unsigned shorts",
         5123,
         true,
         {0, 0, 0, 65535, 0, 0, 0, 1, 0},
         {{0, 0, 0}, {1, 0, 0}, {0, 1 / 65535.0, 0}}},
        {"normalized bytes",
         5120,
         true,
         {-128, 0, 0, 127, 0, 0, 0, 64, 0},
         {{-1, 0, 0}, {1, 0, 0}, {0, 64 / 127.0, 0}}},
        {"normalized unsigned bytes",
         5121,
         true,
         {0, 0, 0, 255, 0, 0, 0, 51, 0},
         {{0, 0, 0}, {1, 0, 0}, {0, 51 / 255.0, 0}}},
    };
    const double scale = 0.25, offset = 3;  // exact in binary: the corners compare exactly
    for (const auto& c : cases) {
        GltfFixture f;
        int mesh = f.add_mesh(quantized(&f, c.corners, c.component_type, c.normalized));
        f.add_node(
            {{"mesh", mesh}, {"scale", {scale, scale, scale}}, {"translation", {offset, 0, 0}}});
        f.doc["extensionsUsed"] = {"KHR_mesh_quantization"};
        f.doc["extensionsRequired"] = {"KHR_mesh_quantization"};
        Scene scene = load_fixture(f);
        ASSERT_EQ(scene.triangles.size(), 1u) << c.name;
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(scene.triangles[0].p[k].x, c.expected[k].x * scale + offset) << c.name << k;
            EXPECT_EQ(scene.triangles[0].p[k].y, c.expected[k].y * scale) << c.name << k;
            EXPECT_EQ(scene.triangles[0].p[k].z, c.expected[k].z * scale) << c.name << k;
        }
    }
}

// Normals as normalized bytes and shorts come out of unit length in the
// direction stored; plain integers are not a normal's form.
TEST(GltfQuantization, ReadsNormalizedNormals) {
    for (int component_type : {5120, 5122}) {
        int one = component_type == 5120 ? 127 : 32767;
        GltfFixture f;
        int positions = f.add_vec3_accessor({0, 0, 0, 1, 0, 0, 0, 1, 0});
        int normals = quantized(&f, {0, 0, one, one, 0, one, 0, -one, one}, component_type, true);
        f.add_node({{"mesh", f.add_mesh(positions, normals)}});
        Scene scene = load_fixture(f);
        ASSERT_EQ(scene.triangles.size(), 1u);
        const double s = std::sqrt(0.5);
        const Vec3 expected[3] = {{0, 0, 1}, {s, 0, s}, {0, -s, s}};
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(scene.triangles[0].n[k].x, expected[k].x, 1e-15) << component_type;
            EXPECT_NEAR(scene.triangles[0].n[k].y, expected[k].y, 1e-15) << component_type;
            EXPECT_NEAR(scene.triangles[0].n[k].z, expected[k].z, 1e-15) << component_type;
        }
    }
    GltfFixture f;
    int positions = f.add_vec3_accessor({0, 0, 0, 1, 0, 0, 0, 1, 0});
    f.add_node(
        {{"mesh", f.add_mesh(positions, quantized(&f, {0, 0, 1, 0, 0, 1, 0, 0, 1}, 5120, false))}});
    EXPECT_NE(refusal(f).find("NORMAL (accessor 1) has the wrong type or component type"),
              std::string::npos);
}
