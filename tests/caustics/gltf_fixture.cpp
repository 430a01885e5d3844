// SPDX-License-Identifier: Apache-2.0
#include "tests/caustics/gltf_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include "caustics/gltf_loader.h"

using nlohmann::json;

// Builds small glTF documents in memory, as a JSON tree and one byte buffer, writes them to disk
// in one of three forms and runs the loader on them. The add_ methods append to doc and bin and
// return the new element's index, so a fixture is made bottom up: view, accessor, mesh, node. The
// "buffers" entry is left out until write_fixture, which knows the final size of bin and works on
// a copy of doc, so one fixture can be written in several forms. load_fixture and refusal do the
// write and the load together, each in a fresh folder.
GltfFixture::GltfFixture() {
    doc = {{"asset", {{"version", "2.0"}}},
           {"scene", 0},
           {"scenes", json::array({{{"nodes", json::array()}}})},
           {"nodes", json::array()},
           {"meshes", json::array()},
           {"accessors", json::array()},
           {"bufferViews", json::array()}};
}

int GltfFixture::add_view(const void* bytes, size_t size) {
    // The padding goes before the new view, so byteLength stays the exact size given. With 6 bytes
    // in bin, two zeros are added and the view starts at 8.
    while (bin.size() % 4)
        bin.push_back(0);
    size_t offset = bin.size();
    // The resize may move the buffer's storage, so bytes must not point into bin itself.
    bin.resize(offset + size);
    std::memcpy(bin.data() + offset, bytes, size);
    doc["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", offset}, {"byteLength", size}});
    return static_cast<int>(doc["bufferViews"].size() - 1);
}

// The count is rounded down: 9 floats give 3 elements, and 10 floats give 3 as well, though the
// view then covers all 40 bytes.
int GltfFixture::add_vec3_accessor(const std::vector<float>& xyz) {
    int view = add_view(xyz.data(), xyz.size() * sizeof(float));
    doc["accessors"].push_back({{"bufferView", view},
                                {"componentType", 5126},
                                {"count", xyz.size() / 3},
                                {"type", "VEC3"}});
    return static_cast<int>(doc["accessors"].size() - 1);
}

// Type, component type and count go into the document as given, unchecked against size, so a test
// can describe data that does not match its bytes.
int GltfFixture::add_accessor(const void* bytes, size_t size, int component_type, const char* type,
                              size_t count, bool normalized) {
    int view = add_view(bytes, size);
    json accessor = {
        {"bufferView", view}, {"componentType", component_type}, {"count", count}, {"type", type}};
    if (normalized)
        accessor["normalized"] = true;
    doc["accessors"].push_back(accessor);
    return static_cast<int>(doc["accessors"].size() - 1);
}

int GltfFixture::add_index_accessor(const std::vector<uint32_t>& indices, int component_type) {
    std::vector<uint8_t> bytes;
    // Bytes per index: 1, 2, or 4 for whatever else is passed.
    size_t size = component_type == 5121 ? 1 : component_type == 5123 ? 2 : 4;
    // Low byte first, as glTF stores numbers, whatever the host's order: 258 in two bytes is 2, 1.
    // A value too wide for the type loses its high bytes.
    for (uint32_t i : indices)
        for (size_t b = 0; b < size; ++b)
            bytes.push_back(static_cast<uint8_t>(i >> (8 * b)));
    int view = add_view(bytes.data(), bytes.size());
    doc["accessors"].push_back({{"bufferView", view},
                                {"componentType", component_type},
                                {"count", indices.size()},
                                {"type", "SCALAR"}});
    return static_cast<int>(doc["accessors"].size() - 1);
}

// A negative index leaves its property out of the JSON. No mode is written, and glTF then takes
// the primitive as triangles.
int GltfFixture::add_mesh(int positions, int normals, int indices, int material) {
    json primitive = {{"attributes", {{"POSITION", positions}}}};
    if (normals >= 0)
        primitive["attributes"]["NORMAL"] = normals;
    if (indices >= 0)
        primitive["indices"] = indices;
    if (material >= 0)
        primitive["material"] = material;
    doc["meshes"].push_back({{"primitives", json::array({primitive})}});
    return static_cast<int>(doc["meshes"].size() - 1);
}

// The parent must have been added already, because its index is used to reach into "nodes". Its
// "children" array comes into being with the first child: push_back turns a null value into an
// array.
int GltfFixture::add_node(json node, int parent) {
    doc["nodes"].push_back(node);
    int index = static_cast<int>(doc["nodes"].size() - 1);
    if (parent < 0)
        doc["scenes"][0]["nodes"].push_back(index);
    else
        doc["nodes"][parent]["children"].push_back(index);
    return index;
}

namespace {

// The test program's scratch folder, removed when it ends.
struct ScratchRoot {
    // The random number keeps test programs that run at the same time out of each other's folders.
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("irisfan-gltf-test-" + std::to_string(std::random_device{}()));
    int folders = 0;
    ~ScratchRoot() {
        // The error_code overload reports failure without throwing; an exception leaving a
        // destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

ScratchRoot& scratch() {
    static ScratchRoot root;
    return root;
}

void write_bytes(const std::string& path, const void* bytes, size_t size) {
    // Binary mode, or Windows would write each newline byte as two bytes and the lengths in the
    // files would be wrong.
    std::ofstream out(path, std::ios::binary);
    out.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
}

void put_u32(std::string* out, uint32_t v) {
    for (int b = 0; b < 4; ++b)
        out->push_back(static_cast<char>(v >> (8 * b)));
}

}  // namespace

std::string fixture_folder() {
    ScratchRoot& root = scratch();
    // The counter gives each call its own name, 0, 1, 2 and so on, so files of one test are not
    // seen by another.
    std::filesystem::path folder = root.path / std::to_string(root.folders++);
    std::filesystem::create_directories(folder);
    return folder.string();
}

// Three bytes make 24 bits, cut into four digits of 6 bits. The single byte 0x4D gives 19 and 16,
// so "TQ", then "==" for the two bytes that are absent. No bytes give an empty string.
std::string base64(const std::vector<uint8_t>& bytes) {
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t v = bytes[i] << 16;
        if (i + 1 < bytes.size())
            v |= bytes[i + 1] << 8;
        if (i + 2 < bytes.size())
            v |= bytes[i + 2];
        out += digits[(v >> 18) & 63];
        out += digits[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? digits[(v >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? digits[v & 63] : '=';
    }
    return out;
}

std::string write_fixture(const GltfFixture& f, const std::string& folder, const std::string& name,
                          GltfForm form) {
    json doc = f.doc;
    // A fixture may have set buffers of its own (to test them).
    bool own_buffers = doc.contains("buffers");
    if (!own_buffers)
        doc["buffers"] = json::array({{{"byteLength", f.bin.size()}}});
    std::string base = folder + "/" + name;
    switch (form) {
        case GltfForm::external_buffer: {
            if (!own_buffers)
                doc["buffers"][0]["uri"] = name + ".bin";
            // Written even if the fixture has buffers of its own, so that these can name a real
            // file of bin's size.
            write_bytes(base + ".bin", f.bin.data(), f.bin.size());
            std::string text = doc.dump(1);
            write_bytes(base + ".gltf", text.data(), text.size());
            return base + ".gltf";
        }
        case GltfForm::data_uri: {
            if (!own_buffers)
                doc["buffers"][0]["uri"] = "data:application/octet-stream;base64," + base64(f.bin);
            std::string text = doc.dump(1);
            write_bytes(base + ".gltf", text.data(), text.size());
            return base + ".gltf";
        }
        case GltfForm::binary: {
            std::string text = doc.dump();
            // A .glb chunk's length must be a multiple of 4: JSON is filled up with spaces, the
            // binary chunk with zeros. The buffer's byteLength still gives the size before
            // padding.
            while (text.size() % 4)
                text += ' ';
            std::vector<uint8_t> bin = f.bin;
            while (bin.size() % 4)
                bin.push_back(0);
            std::string glb = "glTF";
            put_u32(&glb, 2);
            // The length of the whole file: a 12-byte header, and 8 bytes of length and type
            // before each chunk. 200 bytes of JSON and 36 of data make 264.
            put_u32(&glb, static_cast<uint32_t>(12 + 8 + text.size() + 8 + bin.size()));
            put_u32(&glb, static_cast<uint32_t>(text.size()));
            glb += "JSON";
            glb += text;
            put_u32(&glb, static_cast<uint32_t>(bin.size()));
            // The explicit length keeps the zero byte that ends the chunk type; a plain literal
            // would stop before it and shift the data by one byte.
            glb += std::string("BIN\0", 4);
            glb.append(bin.begin(), bin.end());
            write_bytes(base + ".glb", glb.data(), glb.size());
            return base + ".glb";
        }
    }
    return "";
}

Scene load_fixture(const GltfFixture& f, GltfForm form) {
    std::string path = write_fixture(f, fixture_folder(), "scene", form);
    Scene scene;
    std::string error;
    // A failed load is recorded and the function still returns, so callers check the number of
    // triangles before they index them.
    EXPECT_TRUE(load_gltf_scene(path, &scene, &error)) << error;
    return scene;
}

std::string refusal(const GltfFixture& f, GltfForm form) {
    std::string path = write_fixture(f, fixture_folder(), "scene", form);
    Scene scene;
    std::string error;
    EXPECT_FALSE(load_gltf_scene(path, &scene, &error)) << path;
    // rfind from position 0 can match at the start alone, which makes this a test of the prefix.
    EXPECT_EQ(error.rfind(path + ": ", 0), 0u) << "the message names the file: " << error;
    // A refused file must leave nothing behind in the scene.
    EXPECT_TRUE(scene.triangles.empty() && scene.materials.empty() && scene.lights.empty());
    return error;
}
