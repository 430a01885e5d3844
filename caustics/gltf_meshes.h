// SPDX-License-Identifier: Apache-2.0
// Meshes: each primitive's accessors checked, then its triangles placed in
// world space.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "caustics/gltf_accessors.h"
#include "caustics/mat4.h"
#include "caustics/scene.h"

// One primitive's checked accessors.
struct PrimitiveData {
    Elements positions, normals, indices, texcoords;
    bool has_normals = false, indexed = false, has_texcoords = false;
    size_t triangle_count = 0;
    uint32_t material = 0;
    // Triangle strips and fans: each triangle's corners in turn, as indices
    // of positions; empty for plain triangles, whose corners are the indices.
    std::vector<uint32_t> corners;
    // With morph targets at weights not all 0: each vertex's position and
    // normal, the targets added in; else empty.
    std::vector<Vec3> morphed_positions, morphed_normals;
    // Points and lines, which have no surface and are left out: their mode's
    // name; null for triangles.
    const char* left_out = nullptr;
};

// Primitive primitive_index of mesh mesh_index, every index and number in it
// checked; default_material stands for a primitive that names none. Its
// morph targets are added in at `weights`, the node's (or, when the node
// gives none, the mesh's).
PrimitiveData primitive_data(const tinygltf::Model& model, int mesh_index, size_t primitive_index,
                             uint32_t default_material, const std::vector<double>& weights);

// Appends one placed primitive's triangles, and when `texcoords` is given
// their texture coordinates (0 where the primitive has none). A triangle of
// no area is left out: no ray hits it and it has no normal.
void add_triangles(const PrimitiveData& d, const Mat4& world, int node_index,
                   std::vector<Triangle>* triangles, std::vector<TriangleUv>* texcoords = nullptr);
