// SPDX-License-Identifier: Apache-2.0
// Building the hierarchy: the surface-area heuristic over the triangles'
// boxes, the nodes' boxes rounded outwards to floats.
#include <algorithm>
#include <cfloat>
#include <cstring>

#include "caustics/bounds3.h"
#include "caustics/bvh.h"
#include "caustics/ray_triangle.h"

namespace {

// Binned surface-area heuristic: the cost of an inner node is one box test
// plus, for each child, its triangle count times its share of the parent's
// area (one triangle test each).
constexpr int kBins = 16;
constexpr double kTraversalCost = 1.0;
// When no split pays, a larger set is split anyway: at 4 rather than 8 a
// photon of the prism scene takes 4.6 % fewer instructions, of the others as
// many.
constexpr int kMaxLeafTriangles = 4;
// SAH splits can be lopsided; below this depth sets are halved instead, so no
// path from the root is longer than kBvhMaxDepth (at most 2^32 triangles).
constexpr int kSahDepth = kBvhMaxDepth - 32;

// The float next to a finite f, above it or below, from its bits.
float next_float(float f, bool above) {
    if (f == 0.0f) {
        return above ? 0x1p-149f : -0x1p-149f;
    }
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    bits = (f > 0.0f) == above ? bits + 1 : bits - 1;
    std::memcpy(&f, &bits, sizeof bits);
    return f;
}

// The box's corners as floats that still hold it: rounded outwards.
float round_down(double x) {
    const float f = static_cast<float>(x);
    return static_cast<double>(f) > x ? next_float(f, false) : f;
}
float round_up(double x) {
    const float f = static_cast<float>(x);
    return static_cast<double>(f) < x ? next_float(f, true) : f;
}

struct Builder {
    const std::vector<Triangle>& triangles;
    std::vector<Bounds3> boxes;  // each triangle's
    std::vector<Vec3> centres;   // each triangle's box's centre
    Bvh bvh;

    // Builds the node for order[first, first + count), `depth` levels below
    // the root, and returns its index.
    uint32_t build(uint32_t first, uint32_t count, int depth);
};

struct Split {
    int axis = -1;
    int bin = 0;  // centres in the bins below go to the first child
    double cost = DBL_MAX;
};

// The bin of a centre along an axis of the centres' box.
int bin_of(Vec3 centre, int axis, const Bounds3& centre_box) {
    const double lo = centre_box.lower[axis];
    const double extent = centre_box.upper[axis] - lo;
    return std::min(kBins - 1, static_cast<int>((centre[axis] - lo) / extent * kBins));
}

// The cheapest binned split of the centres' box, on any axis.
Split best_split(const Builder& b, uint32_t first, uint32_t count, const Bounds3& centre_box,
                 double parent_area) {
    Split best;
    for (int axis = 0; axis < 3; ++axis) {
        if (!(centre_box.upper[axis] > centre_box.lower[axis])) {
            continue;
        }
        Bounds3 bin_boxes[kBins];
        uint32_t bin_counts[kBins] = {};
        for (uint32_t i = first; i < first + count; ++i) {
            const uint32_t t = b.bvh.order[i];
            const int bin = bin_of(b.centres[t], axis, centre_box);
            bin_boxes[bin].grow(b.boxes[t]);
            ++bin_counts[bin];
        }
        // Costs of every cut between bins: sweeps from the left and right.
        double left_area[kBins - 1];
        uint32_t left_count[kBins - 1];
        Bounds3 box;
        uint32_t n = 0;
        for (int i = 0; i < kBins - 1; ++i) {
            box.grow(bin_boxes[i]);
            n += bin_counts[i];
            left_area[i] = box.half_area();
            left_count[i] = n;
        }
        box = Bounds3{};
        n = 0;
        for (int i = kBins - 1; i > 0; --i) {
            box.grow(bin_boxes[i]);
            n += bin_counts[i];
            const uint32_t left = left_count[i - 1];
            if (left == 0 || n == 0) {
                continue;
            }
            const double cost =
                kTraversalCost + (left_area[i - 1] * left + box.half_area() * n) / parent_area;
            if (cost < best.cost) {
                best.axis = axis;
                best.bin = i;
                best.cost = cost;
            }
        }
    }
    return best;
}

uint32_t Builder::build(uint32_t first, uint32_t count, int depth) {
    Bounds3 box, centre_box;
    for (uint32_t i = first; i < first + count; ++i) {
        box.grow(boxes[bvh.order[i]]);
        centre_box.grow(centres[bvh.order[i]]);
    }
    const uint32_t index = static_cast<uint32_t>(bvh.nodes.size());
    BvhNode node{};
    for (int axis = 0; axis < 3; ++axis) {
        node.box[0][axis] = round_down(box.lower[axis]);
        node.box[1][axis] = round_up(box.upper[axis]);
    }
    node.first = first;
    node.count = static_cast<uint16_t>(count);  // a leaf's; an inner node's is set to 0 below
    bvh.nodes.push_back(node);
    if (count <= 1) {
        return index;
    }

    const double area = box.half_area();
    // Past kSahDepth, plain halving bounds the depth for the traversal's stack.
    const Split split = area > 0.0 && depth < kSahDepth
                            ? best_split(*this, first, count, centre_box, area)
                            : Split{};
    uint32_t middle;
    if (split.axis >= 0 && (split.cost < count || count > kMaxLeafTriangles)) {
        const auto below = [&](uint32_t t) {
            return bin_of(centres[t], split.axis, centre_box) < split.bin;
        };
        middle =
            static_cast<uint32_t>(std::stable_partition(bvh.order.begin() + first,
                                                        bvh.order.begin() + first + count, below) -
                                  bvh.order.begin());
    } else if (count > kMaxLeafTriangles) {
        // All centres alike: halve the set as it stands.
        middle = first + count / 2;
    } else {
        return index;
    }
    bvh.nodes[index].count = 0;
    bvh.nodes[index].axis = static_cast<uint16_t>(std::max(split.axis, 0));
    build(first, middle - first, depth + 1);
    const uint32_t second = build(middle, first + count - middle, depth + 1);
    bvh.nodes[index].first = second;
    return index;
}

}  // namespace

Bvh build_bvh(const std::vector<Triangle>& triangles) {
    Builder builder{triangles, {}, {}, {}};
    const uint32_t count = static_cast<uint32_t>(triangles.size());
    builder.boxes.resize(count);
    builder.centres.resize(count);
    builder.bvh.order.resize(count);
    for (uint32_t t = 0; t < count; ++t) {
        for (const Vec3& p : triangles[t].p) {
            builder.boxes[t].grow(p);
        }
        builder.centres[t] = builder.boxes[t].centre();
        builder.bvh.order[t] = t;
    }
    if (count > 0) {
        builder.bvh.nodes.reserve(2 * count);
        builder.build(0, count, 0);
    }
    builder.bvh.corners.reserve(count);
    for (const uint32_t t : builder.bvh.order) {
        builder.bvh.corners.push_back(triangle_corners(triangles[t]));
    }
    return std::move(builder.bvh);
}
