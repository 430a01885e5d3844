// SPDX-License-Identifier: Apache-2.0
#include "caustics/bvh.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "caustics/bounds3.h"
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
// path from the root is longer than kSahDepth + 32 (at most 2^32 triangles).
constexpr int kSahDepth = 64;
constexpr int kMaxDepth = kSahDepth + 32;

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

// A ray ready for box tests.
struct BoxRay {
    double origin[3];
    double inverse[3];  // 1 / direction; infinite along an axis the ray does not move on
};

BoxRay box_ray(const Ray& ray) {
    return {{ray.origin.x, ray.origin.y, ray.origin.z},
            {1.0 / ray.direction.x, 1.0 / ray.direction.y, 1.0 / ray.direction.z}};
}

// The ray's octant: bit k set where it runs down axis k. Along each axis the
// side of a box it meets first is the lower one unless it runs down the axis;
// the traversal is made once for each octant, so that the sides are fixed
// offsets into the node and not looked up for every box.
int octant_of(const BoxRay& ray) {
    return (ray.inverse[0] < 0.0 ? 1 : 0) | (ray.inverse[1] < 0.0 ? 2 : 0) |
           (ray.inverse[2] < 0.0 ? 4 : 0);
}

// The distance along the ray to the node's side (0 lower, 1 upper) on an axis.
inline double side_distance(const BvhNode& node, int side, const BoxRay& ray, int axis) {
    return (static_cast<double>(node.box[side][axis]) - ray.origin[axis]) * ray.inverse[axis];
}

// Whether the ray meets the node's box within [t_min, t_max]. A box may be
// flat and the triangle test rounds its distance its own way, so the test
// allows a tiny relative slack: a hit on the box's face is never lost to
// rounding, at the price of a rare needless visit. Along an axis the ray
// does not move on, a side in the ray's own plane gives 0 times infinity, a
// NaN that the comparisons pass over (the ray lies in the closed slab); a
// side off it gives an infinite distance that rejects the box if the ray is
// outside the slab.
template <int Octant>
inline bool meets_box(const BvhNode& node, const BoxRay& ray, double t_min, double t_max) {
    constexpr double kSlack = 1e-12;
    constexpr int down_x = Octant & 1, down_y = (Octant >> 1) & 1, down_z = (Octant >> 2) & 1;
    const double near_x = side_distance(node, down_x, ray, 0);
    const double near_y = side_distance(node, down_y, ray, 1);
    const double near_z = side_distance(node, down_z, ray, 2);
    const double far_x = side_distance(node, 1 - down_x, ray, 0);
    const double far_y = side_distance(node, 1 - down_y, ray, 1);
    const double far_z = side_distance(node, 1 - down_z, ray, 2);
    double t0 = near_x > t_min ? near_x : t_min;
    t0 = near_y > t0 ? near_y : t0;
    t0 = near_z > t0 ? near_z : t0;
    double t1 = far_x < t_max ? far_x : t_max;
    t1 = far_y < t1 ? far_y : t1;
    t1 = far_z < t1 ? far_z : t1;
    return t0 <= t1 + std::fabs(t1) * kSlack;
}

// The least double above a finite x, from its bits: the next pattern away
// from zero above it, towards zero below.
double next_up(double x) {
    if (x == 0.0) {
        return 0x1p-1074;
    }
    uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    bits = x > 0.0 ? bits + 1 : bits - 1;
    std::memcpy(&x, &bits, sizeof bits);
    return x;
}

// Walks the hierarchy nearer child first. With `first_only`, stops at the
// first hit found; otherwise keeps the nearest, the lower triangle index
// winning a tie, so that the answer does not depend on the tree's shape.
template <int Octant>
bool traverse(const Bvh& bvh, const BoxRay& box, const Ray& ray, double t_min, double t_max,
              bool first_only, Hit* hit) {
    const TriangleRay along = triangle_ray(ray);
    bool found = false;
    double t_best = t_max;
    // Once a hit is found, a candidate as near as it may still win on index.
    double limit = t_max;
    uint32_t stack[kMaxDepth + 1];
    int top = 0;
    uint32_t index = 0;
    for (;;) {
        const BvhNode& node = bvh.nodes[index];
        // A tie at t_best may still win on index, hence the closed range.
        if (!meets_box<Octant>(node, box, t_min, t_best)) {
            if (top == 0) {
                break;
            }
            index = stack[--top];
            continue;
        }
        if (node.count == 0) {
            // The child on the side the ray comes from first; the other waits.
            const bool down = (Octant >> node.axis) & 1;
            stack[top++] = down ? index + 1 : node.first;
            index = down ? node.first : index + 1;
            continue;
        }
        for (uint32_t i = node.first; i < node.first + node.count; ++i) {
            Hit candidate;
            if (!intersect_triangle(bvh.corners[i], along, t_min, limit, &candidate)) {
                continue;
            }
            const uint32_t t = bvh.order[i];
            if (found && candidate.distance == t_best && t > hit->triangle) {
                continue;
            }
            candidate.triangle = t;
            *hit = candidate;
            t_best = candidate.distance;
            limit = next_up(t_best);
            found = true;
            if (first_only) {
                return true;
            }
        }
        if (top == 0) {
            break;
        }
        index = stack[--top];
    }
    return found;
}

// The traversal made for the ray's octant.
bool traverse(const Bvh& bvh, const Ray& ray, double t_min, double t_max, bool first_only,
              Hit* hit) {
    if (bvh.nodes.empty()) {
        return false;
    }
    using Walk = bool (*)(const Bvh&, const BoxRay&, const Ray&, double, double, bool, Hit*);
    static constexpr Walk kWalks[8] = {traverse<0>, traverse<1>, traverse<2>, traverse<3>,
                                       traverse<4>, traverse<5>, traverse<6>, traverse<7>};
    const BoxRay box = box_ray(ray);
    return kWalks[octant_of(box)](bvh, box, ray, t_min, t_max, first_only, hit);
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

bool nearest_hit(const Bvh& bvh, const Ray& ray, double t_min, double t_max, Hit* hit) {
    return traverse(bvh, ray, t_min, t_max, false, hit);
}

bool any_hit(const Bvh& bvh, const Ray& ray, double t_min, double t_max) {
    Hit hit;
    return traverse(bvh, ray, t_min, t_max, true, &hit);
}

Vec3 face_normal(const Triangle& triangle) {
    return normalize(cross(triangle.p[1] - triangle.p[0], triangle.p[2] - triangle.p[0]));
}

Vec3 shading_normal(const Triangle& triangle, const Hit& hit) {
    const Vec3 n =
        triangle.n[0] * (1.0 - hit.u - hit.v) + triangle.n[1] * hit.u + triangle.n[2] * hit.v;
    const double len = length(n);
    // Corner normals that cancel out (opposite ones) leave only the face's.
    return len > 0.0 ? n * (1.0 / len) : face_normal(triangle);
}
