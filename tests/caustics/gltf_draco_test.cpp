// SPDX-License-Identifier: Apache-2.0
// KHR_draco_mesh_compression: a primitive compressed by Draco's own encoder
// read back corner for corner, and a stream that does not decode refused.
#include <gtest/gtest.h>

#include <draco/compression/encode.h>
#include <draco/mesh/triangle_soup_mesh_builder.h>

#include <vector>

#include "tests/caustics/gltf_fixture.h"

using nlohmann::json;

namespace {

// Two triangles with their normals; sequential and unquantized, so that the
// stream keeps every corner in order and every number as it was.
const float corners[2][3][3] = {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
                                {{1, 0, 0}, {1, 1, 0.5f}, {0, 1, 0}}};
// The second normal is of unit length (0.36 + 0.64 = 1) but is not the face's own, which lies
// along (-0.5, -0.5, 1), so a reader that computed normals from the corners instead of decoding
// them would show.
const float normals[2][3][3] = {{{0, 0, 1}, {0, 0, 1}, {0, 0, 1}},
                                {{0, 0.6f, 0.8f}, {0, 0.6f, 0.8f}, {0, 0.6f, 0.8f}}};

// The ids are Draco's unique ids, which the extension uses to name an attribute inside the stream;
// they are not accessor indices.
struct Compressed {
    std::vector<uint8_t> stream;
    int position_id, normal_id;
};

// The triangles share two positions but not their normals there. Draco merges points only when all
// their attributes agree, so six points remain, as many as the accessors in draco_file declare.
Compressed compressed_triangles() {
    draco::TriangleSoupMeshBuilder builder;
    builder.Start(2);
    int position = builder.AddAttribute(draco::GeometryAttribute::POSITION, 3, draco::DT_FLOAT32);
    int normal = builder.AddAttribute(draco::GeometryAttribute::NORMAL, 3, draco::DT_FLOAT32);
    for (int f = 0; f < 2; ++f) {
        builder.SetAttributeValuesForFace(position, draco::FaceIndex(f), corners[f][0],
                                          corners[f][1], corners[f][2]);
        builder.SetAttributeValuesForFace(normal, draco::FaceIndex(f), normals[f][0], normals[f][1],
                                          normals[f][2]);
    }
    std::unique_ptr<draco::Mesh> mesh = builder.Finalize();
    draco::Encoder encoder;
    // Draco's other mesh method, edgebreaker, may reorder faces, and the test compares triangle by
    // triangle.
    encoder.SetEncodingMethod(draco::MESH_SEQUENTIAL_ENCODING);
    draco::EncoderBuffer buffer;
    EXPECT_TRUE(encoder.EncodeMeshToBuffer(*mesh, &buffer).ok());
    // The bytes are copied out because the encoder's buffer ends with this function. The ids are
    // read from the finished mesh, where the builder's return values serve as attribute indices.
    return {std::vector<uint8_t>(buffer.data(), buffer.data() + buffer.size()),
            static_cast<int>(mesh->attribute(position)->unique_id()),
            static_cast<int>(mesh->attribute(normal)->unique_id())};
}

// The file as compressing tools write it: accessors with no buffer view, the
// stream in a view of its own, the extension required.
GltfFixture draco_file(const Compressed& c) {
    GltfFixture f;
    int view = f.add_view(c.stream.data(), c.stream.size());
    // Floats (5126) for position and normal, unsigned shorts (5123) for the indices; the count of
    // 6 is two triangles of three corners.
    f.doc["accessors"] = {{{"componentType", 5126}, {"count", 6}, {"type", "VEC3"}},
                          {{"componentType", 5126}, {"count", 6}, {"type", "VEC3"}},
                          {{"componentType", 5123}, {"count", 6}, {"type", "SCALAR"}}};
    json primitive = {{"attributes", {{"POSITION", 0}, {"NORMAL", 1}}}, {"indices", 2}};
    // The same two names appear twice with different meanings: above they map to accessors, here
    // to ids within the stream.
    primitive["extensions"]["KHR_draco_mesh_compression"] = {
        {"bufferView", view},
        {"attributes", {{"POSITION", c.position_id}, {"NORMAL", c.normal_id}}}};
    f.doc["meshes"] = {{{"primitives", {primitive}}}};
    f.add_node({{"mesh", 0}});
    f.doc["extensionsUsed"] = {"KHR_draco_mesh_compression"};
    f.doc["extensionsRequired"] = {"KHR_draco_mesh_compression"};
    return f;
}

}  // namespace

TEST(GltfDraco, ReadsACompressedPrimitiveCornerForCorner) {
    const Compressed c = compressed_triangles();
    for (GltfForm form : {GltfForm::external_buffer, GltfForm::binary}) {
        Scene scene = load_fixture(draco_file(c), form);
        ASSERT_EQ(scene.triangles.size(), 2u);
        for (int t = 0; t < 2; ++t)
            for (int k = 0; k < 3; ++k) {
                const Triangle& tri = scene.triangles[t];
                // 0, 0.5 and 1 are exact in a float, so positions are compared for equality; the
                // normals' 1e-7 leaves room for about one float step near 0.6 or 0.8 (6e-8).
                EXPECT_EQ(tri.p[k].x, corners[t][k][0]) << t << k;
                EXPECT_EQ(tri.p[k].y, corners[t][k][1]) << t << k;
                EXPECT_EQ(tri.p[k].z, corners[t][k][2]) << t << k;
                EXPECT_NEAR(tri.n[k].y, normals[t][k][1], 1e-7) << t << k;
                EXPECT_NEAR(tri.n[k].z, normals[t][k][2], 1e-7) << t << k;
            }
    }
}

TEST(GltfDraco, RefusesWhatDoesNotDecode) {
    const Compressed c = compressed_triangles();
    GltfFixture cut = draco_file(c);
    // The buffer keeps the whole stream; only the view is shortened, so the decoder runs out of
    // data midway.
    cut.doc["bufferViews"][0]["byteLength"] = c.stream.size() / 2;
    GltfFixture wrong_id = draco_file(c);
    wrong_id.doc["meshes"][0]["primitives"][0]["extensions"]["KHR_draco_mesh_compression"]
                ["attributes"]["POSITION"] = 7;
    // draco_file adds a single view, so index 5 is past the end of the list.
    GltfFixture no_view = draco_file(c);
    no_view.doc["meshes"][0]["primitives"][0]["extensions"]["KHR_draco_mesh_compression"]
               ["bufferView"] = 5;
    // The cases hold references, so the three fixtures must outlive the array.
    const struct {
        const GltfFixture& file;
        const char* expected;
    } cases[] = {
        {cut, "mesh 0 primitive 0's KHR_draco_mesh_compression stream does not decode"},
        {wrong_id,
         "mesh 0 primitive 0's KHR_draco_mesh_compression POSITION names no three-component "
         "attribute"},
        {no_view, "mesh 0 primitive 0's KHR_draco_mesh_compression names no buffer view"},
    };
    for (const auto& k : cases) {
        std::string message = refusal(k.file, GltfForm::binary);
        EXPECT_NE(message.find(k.expected), std::string::npos) << message;
    }
}
