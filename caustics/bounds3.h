// SPDX-License-Identifier: Apache-2.0
// An axis-aligned box of the 3-D scene, grown point by point; empty until
// the first.
#pragma once

#include <algorithm>
#include <cfloat>

#include "caustics/vec3.h"

struct Bounds3 {
    Vec3 lower{DBL_MAX, DBL_MAX, DBL_MAX};
    Vec3 upper{-DBL_MAX, -DBL_MAX, -DBL_MAX};

    void grow(Vec3 p) {
        lower = {std::min(lower.x, p.x), std::min(lower.y, p.y), std::min(lower.z, p.z)};
        upper = {std::max(upper.x, p.x), std::max(upper.y, p.y), std::max(upper.z, p.z)};
    }
    // The union: an empty `other` leaves the box as it is.
    void grow(const Bounds3& other) {
        lower = {std::min(lower.x, other.lower.x), std::min(lower.y, other.lower.y),
                 std::min(lower.z, other.lower.z)};
        upper = {std::max(upper.x, other.upper.x), std::max(upper.y, other.upper.y),
                 std::max(upper.z, other.upper.z)};
    }
    bool empty() const { return lower.x > upper.x; }
    Vec3 centre() const { return (lower + upper) * 0.5; }
    Vec3 diagonal() const { return upper - lower; }
    // Half the surface's area: what the surface-area heuristic weighs by.
    double half_area() const {
        if (empty()) {
            return 0.0;
        }
        const Vec3 e = diagonal();
        return e.x * e.y + e.y * e.z + e.z * e.x;
    }
};

// A sphere about a set of points.
struct Sphere {
    Vec3 centre;
    double radius = 0.0;
};
