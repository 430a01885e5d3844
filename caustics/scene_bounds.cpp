// SPDX-License-Identifier: Apache-2.0
#include "caustics/scene_bounds.h"

#include <algorithm>
#include <cmath>

namespace {

// Measures how far triangles reach, as an axis-aligned box, a single length or a sphere. A sphere
// takes two passes over the same triangles: the first grows a box to fix the centre, the second
// finds the corner farthest from it. The radius can therefore be less than half the box's
// diagonal: corners one unit out along each axis give 1, not 1.73.
Sphere bounds_of(const Scene& scene, bool glass_only) {
    Bounds3 box;
    for (const Triangle& t : scene.triangles) {
        if (glass_only && !scene.materials[t.material].glass) {
            continue;
        }
        for (const Vec3& p : t.p) {
            box.grow(p);
        }
    }
    Sphere sphere;
    if (box.empty()) {
        return sphere;
    }
    sphere.centre = box.centre();
    for (const Triangle& t : scene.triangles) {
        if (glass_only && !scene.materials[t.material].glass) {
            continue;
        }
        for (const Vec3& p : t.p) {
            sphere.radius = std::max(sphere.radius, length(p - sphere.centre));
        }
    }
    return sphere;
}

}  // namespace

Bounds3 box_of(const std::vector<Triangle>& triangles) {
    Bounds3 box;
    for (const Triangle& triangle : triangles) {
        for (const Vec3& p : triangle.p) {
            box.grow(p);
        }
    }
    return box;
}

double scene_size(const Bounds3& box) {
    // A single point has a box but no diagonal, so it too gets 1, and shares of the size stay
    // above zero.
    const double diagonal = box.empty() ? 0.0 : length(box.diagonal());
    return diagonal > 0.0 ? diagonal : 1.0;
}

bool glass_bounds(const Scene& scene, Sphere* bounds) {
    const bool any =
        std::any_of(scene.triangles.begin(), scene.triangles.end(),
                    [&](const Triangle& t) { return scene.materials[t.material].glass; });
    // Without glass the caller's sphere is left as it was.
    if (any) {
        *bounds = bounds_of(scene, true);
    }
    return any;
}

Sphere scene_bounds(const Scene& scene) {
    return bounds_of(scene, false);
}
