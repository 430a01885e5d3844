// SPDX-License-Identifier: Apache-2.0
// The node hierarchy: each node's local transform checked and composed into
// its world transform.
#include "caustics/gltf_nodes.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "caustics/gltf_refusal.h"

// A point is scaled first, then turned, then moved. With scale 2, a quarter turn about z and a
// translation of (5,0,0), the point (1,0,0) goes to (2,0,0), (0,2,0) and then (5,2,0). Translation
// and scale are not checked here; local_matrix does that before it calls.
Mat4 trs_matrix(Vec3 translation, const double rotation[4], Vec3 scale, const std::string& owner) {
    double x = rotation[0], y = rotation[1], z = rotation[2], w = rotation[3];
    double norm = std::sqrt(x * x + y * y + z * z + w * w);
    // Refuses a length of zero, NaN or infinity, by which the division below would be meaningless.
    // Other lengths are brought to 1: (0,0,0,2) becomes (0,0,0,1).
    if (!(norm > 0.0) || !std::isfinite(norm))
        refuse(owner + " has a rotation that is not a unit quaternion");
    x /= norm, y /= norm, z /= norm, w /= norm;
    return translation_matrix(translation) * rotation_matrix(x, y, z, w) * scale_matrix(scale);
}

namespace {

Mat4 local_matrix(const tinygltf::Node& node, int index) {
    std::string name = "node " + std::to_string(index);
    Mat4 result;
    // A matrix takes precedence: translation, rotation and scale are then neither read nor
    // checked.
    if (!node.matrix.empty()) {
        if (node.matrix.size() != 16 || !all_finite(node.matrix))
            refuse(name + " has a matrix that is not 16 finite numbers");
        // Column-major: the last row is every fourth number from the fourth.
        if (node.matrix[3] != 0.0 || node.matrix[7] != 0.0 || node.matrix[11] != 0.0 ||
            node.matrix[15] != 1.0)
            refuse(name +
                   " has a projective matrix (its last row is not 0 0 0 1), which glTF 2.0 "
                   "forbids: a node's matrix is a translation, rotation and scale");
        std::copy(node.matrix.begin(), node.matrix.end(), result.m);
        return result;
    }
    // Empty means the file gave none, which is allowed; the defaults below then leave that part
    // without effect.
    if ((!node.translation.empty() && node.translation.size() != 3) ||
        (!node.rotation.empty() && node.rotation.size() != 4) ||
        (!node.scale.empty() && node.scale.size() != 3) || !all_finite(node.translation) ||
        !all_finite(node.rotation) || !all_finite(node.scale))
        refuse(name + " has a translation, rotation or scale of the wrong size or not finite");
    Vec3 translation, scale{1, 1, 1};
    // The order is x, y, z, w, so the 1 at the end means no turn.
    double rotation[4] = {0, 0, 0, 1};
    if (!node.translation.empty())
        translation = {node.translation[0], node.translation[1], node.translation[2]};
    if (!node.rotation.empty())
        std::copy(node.rotation.begin(), node.rotation.end(), rotation);
    if (!node.scale.empty())
        scale = {node.scale[0], node.scale[1], node.scale[2]};
    return trs_matrix(translation, rotation, scale, name);
}

}  // namespace

// The walk keeps its own stack, so a deep hierarchy cannot exhaust the
// program's; a node reached twice means the hierarchy is not a tree.
std::vector<PlacedNode> place_nodes(const tinygltf::Model& model) {
    size_t count = model.nodes.size();
    // Must run before an index is used on model.nodes, is_child or seen, none of which checks its
    // range.
    auto check_node = [&](int index, const std::string& where) {
        if (index < 0 || static_cast<size_t>(index) >= count)
            refuse(where + " names node " + std::to_string(index) + ", which does not exist");
    };
    std::vector<int> roots;
    if (!model.scenes.empty()) {
        // A file with scenes but no default uses its first.
        int scene = model.defaultScene < 0 ? 0 : model.defaultScene;
        if (static_cast<size_t>(scene) >= model.scenes.size())
            refuse("its default scene " + std::to_string(scene) + " does not exist");
        roots = model.scenes[scene].nodes;
        for (int root : roots)
            check_node(root, "scene " + std::to_string(scene));
    } else {
        // No scene: every node that is nobody's child.
        std::vector<bool> is_child(count, false);
        for (size_t i = 0; i < count; ++i)
            for (int child : model.nodes[i].children) {
                check_node(child, "node " + std::to_string(i));
                is_child[child] = true;
            }
        for (size_t i = 0; i < count; ++i)
            if (!is_child[i])
                roots.push_back(static_cast<int>(i));
    }

    std::vector<PlacedNode> placed;
    std::vector<bool> seen(count, false);
    std::vector<PlacedNode> stack;
    // Pushed in reverse, so that they are popped in the file's order: roots 4 and 7 go on as 7, 4,
    // and all of 4's subtree is placed before 7. build_scene depends on this order, as the first
    // node to place a camera decides where it stands.
    for (auto root = roots.rbegin(); root != roots.rend(); ++root)
        stack.push_back({*root, Mat4()});
    while (!stack.empty()) {
        // A stack entry holds a node's index with the world transform of its parent; the node's
        // own transform is not yet in it. It is copied because pop_back destroys the original.
        PlacedNode parent = stack.back();
        stack.pop_back();
        // Tested before the children are pushed, so a cycle is refused when it closes and the walk
        // ends.
        if (seen[parent.index])
            refuse("node " + std::to_string(parent.index) +
                   " is reached twice: the node hierarchy is not a tree");
        seen[parent.index] = true;
        const tinygltf::Node& node = model.nodes[parent.index];
        // The parent's transform goes on the left, to act last: under a parent that moves by 10, a
        // child that scales by 2 takes 1 to 2 and then to 12.
        PlacedNode here{parent.index, parent.world * local_matrix(node, parent.index)};
        placed.push_back(here);
        for (auto child = node.children.rbegin(); child != node.children.rend(); ++child) {
            check_node(*child, "node " + std::to_string(here.index));
            stack.push_back({*child, here.world});
        }
    }
    return placed;
}
