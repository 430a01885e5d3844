// SPDX-License-Identifier: Apache-2.0
// EXT_mesh_gpu_instancing: the copies of its mesh a node places, each by its
// own translation, rotation and scale under the node's transform.
#pragma once

#include <cstddef>

#include "caustics/gltf_accessors.h"
#include "caustics/gltf_nodes.h"

// A node's instances; one, the node itself, when it has no such extension.
struct MeshInstances {
    Mat4 node_world;
    size_t count = 1;
    bool instanced = false;
    Elements translation, rotation, scale;
    bool has_translation = false, has_rotation = false, has_scale = false;
};

// The node's instances, every instance's numbers checked.
MeshInstances mesh_instances(const tinygltf::Model& model, const PlacedNode& placed);

// Instance i's world transform: the node's times the instance's T * R * S.
Mat4 instance_world(const MeshInstances& instances, size_t i, int node_index);
