// SPDX-License-Identifier: Apache-2.0
// Small glTF files made by the tests: a JSON document and its binary buffer,
// written as .gltf with the buffer beside it, as .gltf with the buffer in a
// data: URI, or as .glb, into a folder of the test's own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "caustics/scene.h"

struct GltfFixture {
    nlohmann::json doc;
    std::vector<uint8_t> bin;

    GltfFixture();

    // Appends bytes to the buffer (4-byte aligned) and a buffer view of them;
    // returns the view's index.
    int add_view(const void* bytes, size_t size);
    // An accessor over a new view of the values; returns its index.
    int add_vec3_accessor(const std::vector<float>& xyz);
    // An accessor of count elements of type ("VEC3", ...) over a new view of
    // the bytes; returns its index.
    int add_accessor(const void* bytes, size_t size, int component_type, const char* type,
                     size_t count, bool normalized = false);
    int add_index_accessor(const std::vector<uint32_t>& indices, int component_type);
    // A mesh of one triangle primitive; returns the mesh's index.
    int add_mesh(int positions, int normals = -1, int indices = -1, int material = -1);
    // A node in the default scene (or under parent); returns its index.
    int add_node(nlohmann::json node, int parent = -1);
};

enum class GltfForm { external_buffer, data_uri, binary };

// A fresh empty folder for one test, removed at the end of the test program.
std::string fixture_folder();

// Writes the fixture into folder as name.gltf (and name.bin) or name.glb;
// returns the main file's path.
std::string write_fixture(const GltfFixture& f, const std::string& folder, const std::string& name,
                          GltfForm form);

std::string base64(const std::vector<uint8_t>& bytes);

// The fixture loaded from a file of its own; EXPECTs that it loads.
Scene load_fixture(const GltfFixture& f, GltfForm form = GltfForm::external_buffer);
// The loader's message for the fixture, which must be refused.
std::string refusal(const GltfFixture& f, GltfForm form = GltfForm::external_buffer);
