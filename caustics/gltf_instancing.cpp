// SPDX-License-Identifier: Apache-2.0
// A node's instances read from the accessors EXT_mesh_gpu_instancing names.
#include "caustics/gltf_instancing.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "caustics/gltf_refusal.h"

namespace {

// Turns the attributes a node's extension lists into one world matrix per instance. mesh_instances
// resolves each attribute to an accessor, reads it in a permitted form, holds them to one common
// count and then builds each matrix once, so that a bad one is refused here. Those matrices are
// not kept: instance_world builds them again on request from the stored elements.
constexpr const char* extension = "EXT_mesh_gpu_instancing";

constexpr int byte_ = TINYGLTF_COMPONENT_TYPE_BYTE;
constexpr int short_ = TINYGLTF_COMPONENT_TYPE_SHORT;
constexpr int float_ = TINYGLTF_COMPONENT_TYPE_FLOAT;

// Floats, or with KHR_mesh_quantization bytes and shorts; rotations as
// floats or normalized bytes and shorts.
const AccessorForm vector_form{TINYGLTF_TYPE_VEC3, {float_, byte_, short_}, {byte_, short_}};
const AccessorForm rotation_form{TINYGLTF_TYPE_VEC4, {float_}, {byte_, short_}};

// The accessor the extension's attributes name for key, or -1.
int attribute(const tinygltf::Value& attributes, const char* key, const std::string& owner) {
    if (!attributes.Has(key))
        return -1;
    const tinygltf::Value& v = attributes.Get(key);
    // Anything but a number becomes -1 and is refused with the negatives. The negated comparison
    // catches NaN too, 2.5 fails the floor test, and the upper bound keeps the cast to int
    // defined.
    double index = v.IsNumber() ? v.GetNumberAsDouble() : -1.0;
    if (!(index >= 0.0) || index != std::floor(index) || index > 2147483647.0)
        refuse(owner + "'s " + extension + " " + key + " is not an accessor index");
    return static_cast<int>(index);
}

}  // namespace

MeshInstances mesh_instances(const tinygltf::Model& model, const PlacedNode& placed) {
    MeshInstances m;
    m.node_world = placed.world;
    const tinygltf::Node& node = model.nodes[placed.index];
    auto it = node.extensions.find(extension);
    // The defaults stand here: a count of 1 and instanced false, for which instance_world returns
    // the node's own transform.
    if (it == node.extensions.end())
        return m;
    std::string owner = "node " + std::to_string(placed.index);
    const tinygltf::Value& attributes = it->second.Get("attributes");
    if (!attributes.IsObject())
        refuse(owner + "'s " + extension + " has no attributes");
    // Must be set before the checking loop below, or instance_world would return the node's
    // transform for each instance and check nothing of the attributes.
    m.instanced = true;
    bool counted = false;
    auto read = [&](const char* key, const AccessorForm& form, Elements* e, bool* has) {
        int index = attribute(attributes, key, owner);
        if (index < 0)
            return;
        *e = elements(model, index, owner + " " + extension + " " + key, form);
        *has = true;
        // m.count starts at 1, so counted tells that default from a count already read. A first
        // TRANSLATION of 5 sets the count; a SCALE of 4 after it is refused.
        if (counted && e->count != m.count)
            refuse(owner + "'s " + extension + " attributes give " + std::to_string(m.count) +
                   " and " + std::to_string(e->count) + " instances");
        m.count = e->count;
        counted = true;
    };
    read("TRANSLATION", vector_form, &m.translation, &m.has_translation);
    read("ROTATION", rotation_form, &m.rotation, &m.has_rotation);
    read("SCALE", vector_form, &m.scale, &m.has_scale);
    if (!counted)
        refuse(owner + "'s " + extension + " has none of TRANSLATION, ROTATION and SCALE");
    // Finite factors can still overflow when multiplied, so the finished matrix is tested, not the
    // inputs alone.
    for (size_t i = 0; i < m.count; ++i) {
        Mat4 world = instance_world(m, i, placed.index);
        if (!std::all_of(world.m, world.m + 16, [](double x) { return std::isfinite(x); }))
            refuse(owner + "'s instance " + std::to_string(i) +
                   " has a transform that is not finite");
    }
    return m;
}

Mat4 instance_world(const MeshInstances& m, size_t i, int node_index) {
    if (!m.instanced)
        return m.node_world;
    Vec3 translation = m.has_translation ? vec3_at(m.translation, i) : Vec3{};
    Vec3 scale = m.has_scale ? vec3_at(m.scale, i) : Vec3{1, 1, 1};
    // The identity quaternion, as x, y, z, w, for instances without ROTATION. The caller keeps i
    // below m.count; it is not checked here.
    double rotation[4] = {0, 0, 0, 1};
    if (m.has_rotation)
        for (int k = 0; k < 4; ++k)
            rotation[k] = component_at(m.rotation, i, k);
    return m.node_world *
           trs_matrix(translation, rotation, scale,
                      "node " + std::to_string(node_index) + "'s instance " + std::to_string(i));
}
