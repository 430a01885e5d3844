// SPDX-License-Identifier: Apache-2.0
// One bounding volume hierarchy over all the scene's triangles, built with
// the surface-area heuristic. Built once and then only read, so any number of
// threads trace through it at once and find the same hits.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "caustics/scene.h"
#include "caustics/vec3.h"

struct Ray {
    Vec3 origin;
    Vec3 direction;  // unit
};

struct Hit {
    double distance;    // along the ray
    uint32_t triangle;  // index into the scene's triangles
    double u, v;        // barycentric weights of corners 1 and 2
};

// 32 bytes: two to a cache line.
struct BvhNode {
    float box[2][3];  // the lower corner, then the upper
    uint32_t first;   // a leaf's first entry in Bvh::order, else its second child
    uint16_t count;   // triangles in a leaf, at most 4; 0 for an inner node, whose first child
                      // follows it
    uint16_t axis;    // an inner node's: its first child's triangles lie lower along it
};

// A triangle's corners as the triangle test reads them, each x, y and z.
struct TriangleCorners {
    double p[3][3];
};

// No path from the root is longer: the traversal's stack holds this many.
constexpr int kBvhMaxDepth = 96;

// Up to four of the binary tree's nodes below one, in one node as the
// traversal reads it: children whose boxes it tests at once, each side of
// each axis for the four in a row of floats. 128 bytes, two cache lines.
struct alignas(64) WideNode {
    float lower[3][4];  // [axis][child]; an unused child's box is empty (+inf to -inf)
    float upper[3][4];
    uint32_t child[4];  // a wide node's index, or a leaf (kWideLeaf set, see wide_leaf)
    // For each of the ray's eight octants, the order its children are
    // visited in, nearer first by the splits between them, without a sort:
    // an index into the orders of four lanes (see lane_order).
    uint8_t orders[8];
    uint32_t unused[2];
};

// The 24 orders of four lanes, by index: the first lane, then the rank of
// the second among the three left, then of the third among the two left.
constexpr int kLaneOrders = 24;
constexpr std::array<int, 4> lane_order(int index) {
    std::array<int, 4> order{};
    int left[4] = {0, 1, 2, 3};
    int count = 4;
    for (int k = 0, base = 6; k < 4; ++k) {
        const int rank = k < 3 ? index / base : 0;
        index -= k < 3 ? rank * base : 0;
        base = k == 0 ? 2 : 1;
        order[k] = left[rank];
        for (int i = rank; i + 1 < count; ++i) {
            left[i] = left[i + 1];
        }
        --count;
    }
    return order;
}

// A leaf as a child reference: its first entry in Bvh::order, and its count.
constexpr uint32_t kWideLeaf = 0x80000000u;
constexpr int kWideLeafCountBits = 4;
inline uint32_t wide_leaf(uint32_t first, uint32_t count) {
    return kWideLeaf | first << kWideLeafCountBits | count;
}

struct Bvh {
    std::vector<BvhNode> nodes;   // the root first
    std::vector<uint32_t> order;  // triangle indices, leaf by leaf
    // The corners of each triangle in `order`, side by side as a leaf reads
    // them: a leaf's tests touch one run of memory, not the scene's records.
    std::vector<TriangleCorners> corners;
    // The same tree up to four children to a node, the root first (none
    // when the root is a leaf), and where the traversal starts.
    std::vector<WideNode> wide;
    uint32_t root = 0;
    // The largest magnitude of any coordinate in the tree's boxes.
    float reach = 0.0f;
};

Bvh build_bvh(const std::vector<Triangle>& triangles);

// Lays out the binary tree in `nodes` as `wide`, `root` and `reach`.
void lay_out_wide(Bvh* bvh);

// The nearest hit with distance in (t_min, t_max), if any; t_min >= 0.
bool nearest_hit(const Bvh& bvh, const Ray& ray, double t_min, double t_max, Hit* hit);

// Whether anything lies along the ray with distance in (t_min, t_max); t_min >= 0.
bool any_hit(const Bvh& bvh, const Ray& ray, double t_min, double t_max);

// The triangle's unit normal, by the winding of its corners.
Vec3 face_normal(const Triangle& triangle);

// The unit shading normal at a hit, interpolated from the corners'.
Vec3 shading_normal(const Triangle& triangle, const Hit& hit);
