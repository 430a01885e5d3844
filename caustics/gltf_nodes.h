// SPDX-License-Identifier: Apache-2.0
// The default scene's node hierarchy, each node with its world transform.
#pragma once

#include <string>
#include <vector>

#include "caustics/gltf_model.h"
#include "caustics/mat4.h"

struct PlacedNode {
    int index;
    Mat4 world;
};

// The default scene's nodes in depth-first order with their world matrices
// (every node that is nobody's child when the file has no scene). Refuses a
// hierarchy that is not a tree or a transform that is not finite.
std::vector<PlacedNode> place_nodes(const tinygltf::Model& model);

// A translation, a rotation quaternion (x, y, z, w; normalized here) and a
// scale as one matrix, T * R * S; refuses (naming owner) a rotation of no
// length.
Mat4 trs_matrix(Vec3 translation, const double rotation[4], Vec3 scale, const std::string& owner);
