// SPDX-License-Identifier: Apache-2.0
// The binary tree laid out up to four children to a node, as the traversal
// reads it: below each node, the inner node of largest area among its lanes
// is opened into its two children until four lanes are filled, so that a
// node holds the boxes a ray most likely meets.
#include <algorithm>
#include <array>
#include <cmath>

#include "caustics/bvh.h"

namespace {

constexpr uint32_t kMaxLeafCount = (1u << kWideLeafCountBits) - 1;

// Each order of four lanes, two bits a lane, to its index.
constexpr std::array<uint8_t, 256> make_order_indices() {
    std::array<uint8_t, 256> indices{};
    for (int index = 0; index < kLaneOrders; ++index) {
        const std::array<int, 4> order = lane_order(index);
        indices[order[0] | order[1] << 2 | order[2] << 4 | order[3] << 6] =
            static_cast<uint8_t>(index);
    }
    return indices;
}

constexpr std::array<uint8_t, 256> kOrderIndices = make_order_indices();

struct Lane {
    const float (*box)[3] = nullptr;  // [side][axis]; none for an unused lane
    // An unused lane's is a leaf of nothing: a ray of NaN passes every box
    // test, its empty box's too, and must not be led back to the root.
    uint32_t child = kWideLeaf;
};

struct Layout {
    Bvh& bvh;

    bool is_leaf(uint32_t binary) const { return bvh.nodes[binary].count > 0; }
    uint32_t second_child(uint32_t binary) const { return bvh.nodes[binary].first; }

    // A wide node over four lanes, visited in lane order (orders 0).
    static WideNode make(const Lane (&lanes)[4]) {
        WideNode node{};
        for (int lane = 0; lane < 4; ++lane) {
            for (int axis = 0; axis < 3; ++axis) {
                node.lower[axis][lane] = lanes[lane].box ? lanes[lane].box[0][axis] : INFINITY;
                node.upper[axis][lane] = lanes[lane].box ? lanes[lane].box[1][axis] : -INFINITY;
            }
            node.child[lane] = lanes[lane].child;
        }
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
        return add(make(lanes));
    }

    uint32_t reference(uint32_t binary) {
        const BvhNode& node = bvh.nodes[binary];
        return node.count > 0 ? leaf(node.box, node.first, node.count) : inner(binary);
    }

    double half_area(uint32_t binary) const {
        const BvhNode& node = bvh.nodes[binary];
        double e[3];
        for (int axis = 0; axis < 3; ++axis) {
            e[axis] = double{node.box[1][axis]} - node.box[0][axis];
        }
        return e[0] * e[1] + e[1] * e[2] + e[2] * e[0];
    }

    // The binary nodes one wide node stands for: those opened (the first
    // its own) and the lanes below them. Fixed arrays: the layout makes one
    // for every wide node.
    struct Group {
        uint32_t opened[3];
        int opened_count = 0;
        uint32_t lanes[4];
        int lane_count = 0;

        bool is_opened(uint32_t binary) const {
            return std::find(opened, opened + opened_count, binary) != opened + opened_count;
        }
        int lane_of(uint32_t binary) const {
            return static_cast<int>(std::find(lanes, lanes + lane_count, binary) - lanes);
        }
    };

    // The lanes in the order a ray of the octant meets them below `binary`:
    // at each opened node the side it comes from first.
    void visit(uint32_t binary, uint32_t octant, const Group& group, int* order, int* count) const {
        if (!group.is_opened(binary)) {
            order[(*count)++] = group.lane_of(binary);
            return;
        }
        const bool down = (octant >> bvh.nodes[binary].axis) & 1;
        visit(down ? second_child(binary) : binary + 1, octant, group, order, count);
        visit(down ? binary + 1 : second_child(binary), octant, group, order, count);
    }

    // An inner node and as many of its descendants as four lanes hold, the
    // largest inner one opened first, in one wide node.
    uint32_t inner(uint32_t binary) {
        Group group;
        group.opened[group.opened_count++] = binary;
        group.lanes[group.lane_count++] = binary + 1;
        group.lanes[group.lane_count++] = second_child(binary);
        while (group.lane_count < 4) {
            int widest = -1;
            for (int lane = 0; lane < group.lane_count; ++lane) {
                const uint32_t node = group.lanes[lane];
                if (!is_leaf(node) &&
                    (widest < 0 || half_area(node) > half_area(group.lanes[widest]))) {
                    widest = lane;
                }
            }
            if (widest < 0) {
                break;
            }
            const uint32_t open = group.lanes[widest];
            group.opened[group.opened_count++] = open;
            group.lanes[widest] = open + 1;
            group.lanes[group.lane_count++] = second_child(open);
        }
        uint8_t orders[8];
        for (uint32_t octant = 0; octant < 8; ++octant) {
            std::array<int, 4> order{};
            int count = 0;
            visit(binary, octant, group, order.data(), &count);
            for (int lane = group.lane_count; lane < 4; ++lane) {
                order[count++] = lane;
            }
            orders[octant] =
                kOrderIndices[order[0] | order[1] << 2 | order[2] << 4 | order[3] << 6];
        }
        // This node's place first: the root stays at index 0.
        const uint32_t at = add(WideNode{});
        Lane made[4];
        for (int lane = 0; lane < group.lane_count; ++lane) {
            made[lane] = {bvh.nodes[group.lanes[lane]].box, reference(group.lanes[lane])};
        }
        WideNode node = make(made);
        std::copy(orders, orders + 8, node.orders);
        bvh.wide[at] = node;
        return at;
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
