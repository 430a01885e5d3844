// SPDX-License-Identifier: Apache-2.0
// Compressed glTF files: a compressed form this build cannot decode is
// refused by its name before anything else can fail, and a file that only
// uses one is read from its uncompressed fallback.
#include <gtest/gtest.h>

#include "caustics/gltf_draco.h"
#include "tests/caustics/gltf_fixture.h"

using nlohmann::json;

namespace {

GltfFixture one_triangle() {
    GltfFixture f;
    f.add_node({{"mesh", f.add_mesh(f.add_vec3_accessor({0, 0, 0, 1, 0, 0, 0, 1, 0}))}});
    return f;
}

// The file as meshopt's tools write it: buffer 0 holds the compressed views,
// buffer 1 is the fallback, with no bytes of its own when the extension is
// required (the parser alone would stop at its byteLength).
GltfFixture meshopt_compressed(bool required) {
    GltfFixture f = one_triangle();
    size_t size = f.bin.size();
    f.doc["buffers"] = {{{"byteLength", size}}, {{"byteLength", size}}};
    f.doc["buffers"][1]["extensions"]["EXT_meshopt_compression"]["fallback"] = true;
    json& view = f.doc["bufferViews"][0];
    view["extensions"]["EXT_meshopt_compression"] = {{"buffer", 0},        {"byteOffset", 0},
                                                     {"byteLength", size}, {"byteStride", 12},
                                                     {"count", 3},         {"mode", "ATTRIBUTES"}};
    f.doc["extensionsUsed"] = {"EXT_meshopt_compression"};
    if (required) {
        view["buffer"] = 1;
        f.doc["extensionsRequired"] = {"EXT_meshopt_compression"};
    } else {
        // Used, not required: the fallback holds the plain vertices (the
        // compressed stream, here the same bytes, is not read).
        f.doc["buffers"][0]["uri"] = "scene.bin";
        f.doc["buffers"][1]["uri"] = "scene.bin";
        view["buffer"] = 1;
    }
    return f;
}

}  // namespace

TEST(GltfCompression, NamesARequiredFormItCannotDecodeBeforeAnythingElse) {
    std::string message = refusal(meshopt_compressed(true), GltfForm::binary);
    EXPECT_NE(message.find("requires the extension EXT_meshopt_compression, a compressed form "
                           "this build cannot decode"),
              std::string::npos)
        << message;
    GltfFixture unknown = one_triangle();
    unknown.doc["extensionsRequired"] = {"KHR_lights_punctual", "EXT_unheard_of"};
    unknown.doc["buffers"] = {{{"byteLength", 1 << 20}}};  // the parser would stop here
    message = refusal(unknown, GltfForm::binary);
    EXPECT_NE(message.find("requires the extension EXT_unheard_of, which is not supported"),
              std::string::npos)
        << message;
}

TEST(GltfCompression, ReadsAMeshoptFileThatOnlyUsesItFromItsFallback) {
    Scene scene = load_fixture(meshopt_compressed(false), GltfForm::external_buffer);
    ASSERT_EQ(scene.triangles.size(), 1u);
    EXPECT_EQ(scene.triangles[0].p[1].x, 1.0);
    EXPECT_EQ(scene.triangles[0].p[2].y, 1.0);
}

// Linux's build decodes Draco (gltf_draco_test.cpp); Windows' has no decoder
// and says so of a file that requires it.
TEST(GltfCompression, ReadsDracoOrSaysThisBuildCannot) {
    GltfFixture f = one_triangle();
    f.doc["extensionsUsed"] = {"KHR_draco_mesh_compression"};
    f.doc["extensionsRequired"] = {"KHR_draco_mesh_compression"};
    if (draco_decoder_built) {
        EXPECT_EQ(load_fixture(f).triangles.size(), 1u);
        return;
    }
    std::string message = refusal(f);
    EXPECT_NE(message.find("requires the extension KHR_draco_mesh_compression, a compressed form "
                           "this build cannot decode"),
              std::string::npos)
        << message;
}
