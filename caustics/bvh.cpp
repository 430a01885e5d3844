// SPDX-License-Identifier: Apache-2.0
// Tracing rays through the hierarchy, nearest child first.
#include "caustics/bvh.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "caustics/ray_triangle.h"

namespace {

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
    uint32_t stack[kBvhMaxDepth + 1];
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
