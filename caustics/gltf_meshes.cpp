// SPDX-License-Identifier: Apache-2.0
// Triangle primitives checked and placed in world space.
#include "caustics/gltf_meshes.h"

#include <cmath>
#include <string>

#include "caustics/gltf_refusal.h"

namespace {

const char* mode_name(int mode) {
    switch (mode) {
        case TINYGLTF_MODE_POINTS:
            return "points";
        case TINYGLTF_MODE_LINE:
            return "lines";
        case TINYGLTF_MODE_LINE_LOOP:
            return "line loops";
        case TINYGLTF_MODE_LINE_STRIP:
            return "line strips";
        case TINYGLTF_MODE_TRIANGLE_STRIP:
            return "triangle strips";
        case TINYGLTF_MODE_TRIANGLE_FAN:
            return "triangle fans";
        default:
            return nullptr;
    }
}

constexpr int byte_ = TINYGLTF_COMPONENT_TYPE_BYTE;
constexpr int ubyte = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
constexpr int short_ = TINYGLTF_COMPONENT_TYPE_SHORT;
constexpr int ushort = TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT;
constexpr int float_ = TINYGLTF_COMPONENT_TYPE_FLOAT;

// Positions and normals as KHR_mesh_quantization allows them besides floats:
// the node's transform undoes the positions' quantization.
const AccessorForm position_form{
    TINYGLTF_TYPE_VEC3, {float_, byte_, ubyte, short_, ushort}, {byte_, ubyte, short_, ushort}};
const AccessorForm normal_form{TINYGLTF_TYPE_VEC3, {float_}, {byte_, short_}};
const AccessorForm index_form{
    TINYGLTF_TYPE_SCALAR, {ubyte, ushort, TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT}, {}};

}  // namespace

PrimitiveData primitive_data(const tinygltf::Model& model, int mesh_index, size_t primitive_index,
                             uint32_t default_material) {
    const tinygltf::Primitive& primitive = model.meshes[mesh_index].primitives[primitive_index];
    std::string name =
        "mesh " + std::to_string(mesh_index) + " primitive " + std::to_string(primitive_index);
    if (primitive.mode != TINYGLTF_MODE_TRIANGLES) {
        const char* mode = mode_name(primitive.mode);
        refuse(name + " is " + (mode ? mode : "of unknown mode " + std::to_string(primitive.mode)) +
               ": only triangles are supported");
    }
    auto attribute = [&](const char* key) {
        auto it = primitive.attributes.find(key);
        return it == primitive.attributes.end() ? -1 : it->second;
    };
    PrimitiveData d;
    int position = attribute("POSITION");
    if (position < 0)
        refuse(name + " has no POSITION");
    d.positions = elements(model, position, name + " POSITION", position_form);
    int normal = attribute("NORMAL");
    if (normal >= 0 || primitive.attributes.count("NORMAL")) {
        d.normals = elements(model, normal, name + " NORMAL", normal_form);
        if (d.normals.count != d.positions.count)
            refuse(name + " has " + std::to_string(d.normals.count) + " normals for " +
                   std::to_string(d.positions.count) + " positions");
        d.has_normals = true;
    }
    size_t corners = d.positions.count;
    if (primitive.indices >= 0) {
        d.indices = elements(model, primitive.indices, name + " indices", index_form);
        d.indexed = true;
        corners = d.indices.count;
        for (size_t i = 0; i < d.indices.count; ++i)
            if (index_at(d.indices, i) >= d.positions.count)
                refuse(name + " has index " + std::to_string(index_at(d.indices, i)) +
                       " out of range (" + std::to_string(d.positions.count) + " positions)");
    }
    if (corners % 3 != 0)
        refuse(name + " has " + std::to_string(corners) + " corners, not a multiple of 3");
    d.triangle_count = corners / 3;

    if (primitive.material < 0) {
        d.material = default_material;
    } else {
        if (static_cast<size_t>(primitive.material) >= model.materials.size())
            refuse(name + " names material " + std::to_string(primitive.material) +
                   ", which does not exist");
        d.material = static_cast<uint32_t>(primitive.material);
    }
    for (size_t i = 0; i < d.positions.count; ++i) {
        Vec3 p = vec3_at(d.positions, i);
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            refuse(name + " has a non-finite position (vertex " + std::to_string(i) + ")");
        if (d.has_normals) {
            Vec3 n = vec3_at(d.normals, i);
            if (!std::isfinite(n.x) || !std::isfinite(n.y) || !std::isfinite(n.z))
                refuse(name + " has a non-finite normal (vertex " + std::to_string(i) + ")");
        }
    }
    return d;
}

void add_triangles(const PrimitiveData& d, const Mat4& world, int node_index,
                   std::vector<Triangle>* triangles) {
    NormalTransform to_world = normal_transform(world);
    for (size_t t = 0; t < d.triangle_count; ++t) {
        Vec3 local[3], normal[3];
        for (int k = 0; k < 3; ++k) {
            size_t v = d.indexed ? index_at(d.indices, 3 * t + k) : 3 * t + k;
            local[k] = vec3_at(d.positions, v);
            normal[k] = d.has_normals ? vec3_at(d.normals, v) : Vec3{};
        }
        Triangle tri;
        tri.material = d.material;
        for (int k = 0; k < 3; ++k)
            tri.p[k] = transform_point(world, local[k]);
        if (!finite(tri.p[0]) || !finite(tri.p[1]) || !finite(tri.p[2]))
            refuse("node " + std::to_string(node_index) +
                   "'s transform takes a position out of range");
        Vec3 face = transform_normal(to_world, cross(local[1] - local[0], local[2] - local[0]));
        double face_length = length(face);
        if (!(face_length > 0.0) || !std::isfinite(face_length))
            continue;
        for (int k = 0; k < 3; ++k) {
            Vec3 n = transform_normal(to_world, normal[k]);
            double n_length = length(n);
            tri.n[k] = n_length > 0.0 && std::isfinite(n_length) ? n * (1.0 / n_length)
                                                                 : face * (1.0 / face_length);
        }
        triangles->push_back(tri);
    }
}
