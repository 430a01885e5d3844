// SPDX-License-Identifier: Apache-2.0
// The binary tree laid out two levels to a node, as the traversal reads it.
#include <algorithm>
#include <cmath>

#include "caustics/bvh.h"

namespace {

constexpr uint32_t kMaxLeafCount = (1u << kWideLeafCountBits) - 1;

struct Lane {
    const float (*box)[3] = nullptr;  // [side][axis]; none for an unused lane
    uint32_t child = 0;
};

struct Layout {
    Bvh& bvh;

    bool is_leaf(uint32_t binary) const { return bvh.nodes[binary].count > 0; }
    uint32_t second_child(uint32_t binary) const { return bvh.nodes[binary].first; }

    // A wide node over four lanes, split as `flips` tells.
    static WideNode make(const Lane (&lanes)[4], uint32_t flips) {
        WideNode node{};
        for (int lane = 0; lane < 4; ++lane) {
            for (int axis = 0; axis < 3; ++axis) {
                node.lower[axis][lane] = lanes[lane].box ? lanes[lane].box[0][axis] : INFINITY;
                node.upper[axis][lane] = lanes[lane].box ? lanes[lane].box[1][axis] : -INFINITY;
            }
            node.child[lane] = lanes[lane].child;
        }
        node.flips = flips;
        return node;
    }

    uint32_t add(const WideNode& node) {
        bvh.wide.push_back(node);
        return static_cast<uint32_t>(bvh.wide.size() - 1);
    }

    // A leaf of more triangles than a reference holds becomes a node of
    // leaves with its box (the builder's leaves are far smaller).
    uint32_t leaf(const float (*box)[3], uint32_t first, uint32_t count) {
        if (count <= kMaxLeafCount) {
            return wide_leaf(first, count);
        }
        Lane lanes[4];
        const uint32_t part = (count + 3) / 4;
        for (uint32_t lane = 0; lane < 4 && lane * part < count; ++lane) {
            lanes[lane] = {box,
                           leaf(box, first + lane * part, std::min(part, count - lane * part))};
        }
        return add(make(lanes, 0));
    }

    uint32_t reference(uint32_t binary) {
        const BvhNode& node = bvh.nodes[binary];
        return node.count > 0 ? leaf(node.box, node.first, node.count) : inner(binary);
    }

    // An inner node and its children's children in one wide node: lanes 0
    // and 1 from its first child, 2 and 3 from its second; a leaf child
    // takes its pair's first lane alone.
    uint32_t inner(uint32_t binary) {
        const uint32_t sides[2] = {binary + 1, second_child(binary)};
        uint32_t axes[3] = {bvh.nodes[binary].axis, 0, 0};
        uint32_t pairs[4] = {};
        int used[4] = {};
        for (int side = 0; side < 2; ++side) {
            const uint32_t c = sides[side];
            if (is_leaf(c)) {
                pairs[2 * side] = c;
                used[2 * side] = 1;
            } else {
                axes[1 + side] = bvh.nodes[c].axis;
                pairs[2 * side] = c + 1;
                pairs[2 * side + 1] = second_child(c);
                used[2 * side] = used[2 * side + 1] = 1;
            }
        }
        uint32_t flips = 0;
        for (uint32_t octant = 0; octant < 8; ++octant) {
            for (int level = 0; level < 3; ++level) {
                flips |= ((octant >> axes[level]) & 1u) << (3 * octant + level);
            }
        }
        // This node's place first: the root stays at index 0.
        const uint32_t index = add(WideNode{});
        Lane lanes[4];
        for (int lane = 0; lane < 4; ++lane) {
            if (used[lane]) {
                lanes[lane] = {bvh.nodes[pairs[lane]].box, reference(pairs[lane])};
            }
        }
        bvh.wide[index] = make(lanes, flips);
        return index;
    }
};

}  // namespace

void lay_out_wide(Bvh* bvh) {
    bvh->wide.clear();
    bvh->root = 0;
    bvh->reach = 0.0f;
    if (bvh->nodes.empty()) {
        return;
    }
    for (int side = 0; side < 2; ++side) {
        for (int axis = 0; axis < 3; ++axis) {
            bvh->reach = std::max(bvh->reach, std::fabs(bvh->nodes[0].box[side][axis]));
        }
    }
    bvh->wide.reserve(bvh->nodes.size() / 2 + 1);
    Layout layout{*bvh};
    bvh->root = layout.reference(0);
}
