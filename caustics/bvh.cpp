// SPDX-License-Identifier: Apache-2.0
// Tracing rays through the hierarchy, nearer children first, four boxes at a
// time in single precision.
#include "caustics/bvh.h"

#include <emmintrin.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "caustics/ray_triangle.h"
#include "caustics/round_to_float.h"

namespace {

// A ray ready for the four-wide box tests: each axis's values in all four
// lanes.
//
// A box is left out only if no hit the triangle test accepts within it can
// be lost, however the floats round. Let the true ray meet a point of the
// box (rounded outwards, so it holds its triangles) at t; along each axis t
// lies between the distances to the near and far sides. The computed
// distance to a side, (side - origin) * inverse in floats, differs from the
// true one by the origin's rounding to a float (at most 2^-24 |o| on the
// axis, i.e. 2^-24 |o| / |d| in distance) and by relative roundings. So the
// near side is measured from an origin moved forward along the axis, and the
// far side from one moved back, by 2^-22 |o| plus `pad` times |d|, added in
// floats (the 2^-22 |o| covers the origin's rounding and the sum's, each at
// most 2^-24 of |o| and the shift, with room). `pad` bounds how far
// the triangle test's distance t' may lie from t: it is a weighted mean of
// the corners' distances with weights of one sign, each rounded a few times
// in doubles (2^-50 of the ray's reach across the scene, at most |o| + the
// tree's reach on each axis, times the square root of 3); 2^-31 of the reach
// leaves a margin of 2^19, which only a ray grazing a triangle's plane, its
// weights wrong by their own size, may exceed. The near distances then err
// low and the far ones high but for the relative roundings: the direction's
// to a float, its inverse, the difference, the product and the widening's
// own, 5 2^-24 and a little. The inverses are made 2^-20 smaller for the
// near sides and larger for the far ones, which outweighs them: a near distance is at most t' (or
// below 0) and a far one at least t' when t' > t_min >= 0; t_min and the best distance are rounded
// outwards. So a box holding an accepted hit has its entry at most its exit.
//
// Along an axis the ray does not move on (or too little for a float), the
// inverse is infinite: a side
// off the ray's plane gives an infinite distance of the right sign, the
// moved origins widening the slab by 2^-22 |o| (a float origin keeps to its
// side of a float side, as rounding keeps order); a side in the plane gives
// 0 times infinity, a NaN, which the comparisons pass over.
struct WideRay {
    __m128 near_origin[3];
    __m128 far_origin[3];
    __m128 near_inverse[3];
    __m128 far_inverse[3];
    __m128 t_min;
};

// Each of the four lanes' value broadcast to a register of its own.
template <int Lane>
inline __m128 lane(__m128 v) {
    return _mm_shuffle_ps(v, v, _MM_SHUFFLE(Lane, Lane, Lane, Lane));
}

// x, y and z as floats, the fourth lane 0.
inline __m128 float_lanes(const Vec3& v) {
    return _mm_movelh_ps(_mm_cvtpd_ps(_mm_loadu_pd(&v.x)),
                         _mm_cvtsd_ss(_mm_setzero_ps(), _mm_load_sd(&v.z)));
}

// Made in floats, the three axes at once: a branch or a double's conversion
// an axis cost the prism's short walks a tenth of their time.
WideRay wide_ray(const Bvh& bvh, const Ray& ray, double t_min) {
    const __m128 sign = _mm_set1_ps(-0.0f);
    const __m128 o = float_lanes(ray.origin);
    const __m128 d = float_lanes(ray.direction);
    const __m128 size = _mm_andnot_ps(sign, o);
    __m128 most = _mm_max_ps(size, _mm_shuffle_ps(size, size, _MM_SHUFFLE(2, 3, 0, 1)));
    most = _mm_max_ps(most, _mm_shuffle_ps(most, most, _MM_SHUFFLE(1, 0, 3, 2)));
    const __m128 pad = _mm_mul_ps(_mm_add_ps(most, _mm_set1_ps(bvh.reach)), _mm_set1_ps(0x1p-31f));
    const __m128 shift = _mm_add_ps(_mm_mul_ps(size, _mm_set1_ps(0x1p-22f)),
                                    _mm_mul_ps(pad, _mm_andnot_ps(sign, d)));
    // A zero's inverse is infinite with its sign.
    const __m128 inverse = _mm_div_ps(_mm_set1_ps(1.0f), d);
    // Forward is the inverse's sign: the shift with its sign bit.
    const __m128 forward = _mm_or_ps(shift, _mm_and_ps(sign, inverse));
    const __m128 near_origin = _mm_add_ps(o, forward);
    const __m128 far_origin = _mm_sub_ps(o, forward);
    const __m128 near_inverse = _mm_mul_ps(inverse, _mm_set1_ps(1.0f - 0x1p-20f));
    const __m128 far_inverse = _mm_mul_ps(inverse, _mm_set1_ps(1.0f + 0x1p-20f));
    return {{lane<0>(near_origin), lane<1>(near_origin), lane<2>(near_origin)},
            {lane<0>(far_origin), lane<1>(far_origin), lane<2>(far_origin)},
            {lane<0>(near_inverse), lane<1>(near_inverse), lane<2>(near_inverse)},
            {lane<0>(far_inverse), lane<1>(far_inverse), lane<2>(far_inverse)},
            _mm_set1_ps(round_down(t_min))};
}

// The ray's octant: bit k set where it runs down axis k. Along each axis the
// side of a box it meets first is the lower one unless it runs down the axis;
// the traversal is made once for each octant, so that the sides are fixed
// offsets into the node and not looked up for every box.
int octant_of(const double inverse[3]) {
    return (inverse[0] < 0.0 ? 1 : 0) | (inverse[1] < 0.0 ? 2 : 0) | (inverse[2] < 0.0 ? 4 : 0);
}

// Which of the node's four boxes the ray meets within [t_min, t_best]: bit
// k for child k. MAXPS and MINPS give their second operand when either is a
// NaN, so a NaN side distance leaves the running entry or exit as it was.
template <int Octant>
inline int met_children(const WideNode& node, const WideRay& ray, __m128 t_best, float entries[4]) {
    constexpr int down_x = Octant & 1, down_y = (Octant >> 1) & 1, down_z = (Octant >> 2) & 1;
    const float* near_x = down_x ? node.upper[0] : node.lower[0];
    const float* near_y = down_y ? node.upper[1] : node.lower[1];
    const float* near_z = down_z ? node.upper[2] : node.lower[2];
    const float* far_x = down_x ? node.lower[0] : node.upper[0];
    const float* far_y = down_y ? node.lower[1] : node.upper[1];
    const float* far_z = down_z ? node.lower[2] : node.upper[2];
    const auto side = [](const float* sides, __m128 origin, __m128 inverse) {
        return _mm_mul_ps(_mm_sub_ps(_mm_load_ps(sides), origin), inverse);
    };
    __m128 entry = _mm_max_ps(side(near_x, ray.near_origin[0], ray.near_inverse[0]), ray.t_min);
    entry = _mm_max_ps(side(near_y, ray.near_origin[1], ray.near_inverse[1]), entry);
    entry = _mm_max_ps(side(near_z, ray.near_origin[2], ray.near_inverse[2]), entry);
    __m128 exit = _mm_min_ps(side(far_x, ray.far_origin[0], ray.far_inverse[0]), t_best);
    exit = _mm_min_ps(side(far_y, ray.far_origin[1], ray.far_inverse[1]), exit);
    exit = _mm_min_ps(side(far_z, ray.far_origin[2], ray.far_inverse[2]), exit);
    _mm_store_ps(entries, entry);
    return _mm_movemask_ps(_mm_cmple_ps(entry, exit));
}

// For each of the orders a node's children may be visited in and each set of
// children met: the nearest, visited next, and the others, pushed farthest
// first so that they are popped nearest first (their lanes two bits each).
struct Pushes {
    uint8_t nearest;
    uint8_t others;
    uint8_t count;  // of the others
};

using PushTable = std::array<std::array<Pushes, 16>, kLaneOrders>;

constexpr PushTable make_pushes() {
    PushTable pushes{};
    for (int way = 0; way < kLaneOrders; ++way) {
        const std::array<int, 4> order = lane_order(way);
        for (int met = 1; met < 16; ++met) {
            int nearest = -1, others = 0, count = 0;
            for (int k = 3; k >= 0; --k) {
                if ((met >> order[k]) & 1) {
                    if (nearest >= 0) {
                        others |= nearest << (2 * count);
                        ++count;
                    }
                    nearest = order[k];
                }
            }
            pushes[way][met] = {static_cast<uint8_t>(nearest), static_cast<uint8_t>(others),
                                static_cast<uint8_t>(count)};
        }
    }
    return pushes;
}

constexpr PushTable kPushes = make_pushes();

constexpr std::array<uint8_t, kLaneOrders> make_first_lanes() {
    std::array<uint8_t, kLaneOrders> first{};
    for (int way = 0; way < kLaneOrders; ++way) {
        first[way] = static_cast<uint8_t>(lane_order(way)[0]);
    }
    return first;
}

// The lane visited first if its box is met, for each order.
constexpr std::array<uint8_t, kLaneOrders> kFirstLanes = make_first_lanes();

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

// A float at least the distance t >= 0, without a branch (one on the
// rounding's side would go astray half the time): the nearest float is
// within 2^-24 of t, and raising it by 2^-22 outweighs that and its own
// rounding; below the floats' normal range the nearest is within 2^-150,
// and 2^-148 more is exact there.
inline float float_above(double t) {
    const __m128 f = _mm_cvtsd_ss(_mm_setzero_ps(), _mm_set_sd(t));
    return _mm_cvtss_f32(_mm_max_ss(_mm_mul_ss(f, _mm_set_ss(1.0f + 0x1p-22f)),
                                    _mm_add_ss(f, _mm_set_ss(0x1p-148f))));
}

// A wide node's lanes lie at least a level below it in the binary tree, so
// a path holds at most kBvhMaxDepth wide nodes, and a few more where a long
// leaf was cut into nodes of leaves (a leaf's 16-bit count, 15 to a lane:
// 7 levels); each pushes at most three, and three are written at a time.
constexpr int kStackSize = 3 * (kBvhMaxDepth + 7) + 3;

// Walks the hierarchy nearer children first. With `first_only`, stops at the
// first hit found; otherwise keeps the nearest, the lower triangle index
// winning a tie, so that the answer does not depend on the tree's shape.
template <int Octant>
bool traverse(const Bvh& bvh, const WideRay& wide, const TriangleRay& along, double t_min,
              double t_max, bool first_only, Hit* hit) {
    bool found = false;
    TriangleHit best{};
    uint32_t best_triangle = 0;
    double t_best = t_max;
    // Once a hit is found, a candidate as near as it may still win on index.
    double limit = t_max;
    // A tie at t_best may still win on index, hence the closed range.
    float t_best_float = round_up(t_max);
    // Each waiting node with its box's entry: one the best hit has come
    // nearer than is dropped when popped.
    uint32_t stack[kStackSize];
    float stack_entry[kStackSize];
    int top = 0;
    uint32_t ref = bvh.root;
    for (;;) {
        if (!(ref & kWideLeaf)) {
            const WideNode& node = bvh.wide[ref];
            alignas(16) float entries[4];
            const int met = met_children<Octant>(node, wide, _mm_set1_ps(t_best_float), entries);
            if (met != 0) {
                const uint32_t way = node.orders[Octant];
                const Pushes push = kPushes[way][met];
                const uint32_t others = push.others;
                stack[top] = node.child[others & 3];
                stack[top + 1] = node.child[(others >> 2) & 3];
                stack[top + 2] = node.child[others >> 4];
                stack_entry[top] = entries[others & 3];
                stack_entry[top + 1] = entries[(others >> 2) & 3];
                stack_entry[top + 2] = entries[others >> 4];
                top += push.count;
                // A branch, not a lookup, when the first lane is met: the
                // next node is then loaded while this one's boxes are tested.
                const uint32_t first = kFirstLanes[way];
                ref = node.child[__builtin_expect((met >> first) & 1, 1) ? first : push.nearest];
                continue;
            }
        } else {
            const uint32_t first = (ref & ~kWideLeaf) >> kWideLeafCountBits;
            const uint32_t end = first + (ref & ((1u << kWideLeafCountBits) - 1));
            for (uint32_t i = first; i < end; ++i) {
                TriangleHit candidate;
                if (!meet_triangle(bvh.corners[i], along, t_min, limit, &candidate)) {
                    continue;
                }
                const uint32_t t = bvh.order[i];
                if (found && candidate.distance == t_best && t > best_triangle) {
                    continue;
                }
                best = candidate;
                best_triangle = t;
                t_best = candidate.distance;
                limit = next_up(t_best);
                t_best_float = float_above(t_best);
                found = true;
                if (first_only) {
                    top = 0;
                    break;
                }
            }
        }
        do {
            if (top == 0) {
                goto done;
            }
            --top;
        } while (stack_entry[top] > t_best_float);
        ref = stack[top];
    }
done:
    if (found) {
        finish_hit(best, hit);
        hit->triangle = best_triangle;
    }
    return found;
}

// The traversal made for the ray's octant.
bool traverse(const Bvh& bvh, const Ray& ray, double t_min, double t_max, bool first_only,
              Hit* hit) {
    if (bvh.nodes.empty()) {
        return false;
    }
    using Walk =
        bool (*)(const Bvh&, const WideRay&, const TriangleRay&, double, double, bool, Hit*);
    static constexpr Walk kWalks[8] = {traverse<0>, traverse<1>, traverse<2>, traverse<3>,
                                       traverse<4>, traverse<5>, traverse<6>, traverse<7>};
    const double inverse[3] = {1.0 / ray.direction.x, 1.0 / ray.direction.y, 1.0 / ray.direction.z};
    return kWalks[octant_of(inverse)](bvh, wide_ray(bvh, ray, t_min), triangle_ray(ray, inverse),
                                      t_min, t_max, first_only, hit);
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
