// SPDX-License-Identifier: Apache-2.0
// KHR_lights_punctual: the lights the nodes place.
#pragma once

#include "caustics/gltf_model.h"
#include "caustics/mat4.h"
#include "caustics/scene.h"

// The index of the light a node places, or -1; refuses one that does not exist.
int node_light(const tinygltf::Model& model, const tinygltf::Node& node, int node_index);

// Light index of the file, checked, placed by its node's world transform.
Light light_from(const tinygltf::Light& l, int index, const Mat4& world);
