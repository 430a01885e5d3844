// SPDX-License-Identifier: Apache-2.0
// A camera and a light placed by the scene's bounding sphere.
#include "caustics/scene_framing.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "caustics/scene_bounds.h"

namespace {

// The default camera's field of view, and where it and the default light
// stand: the camera in front of the scene and above it, the light overhead.
constexpr double default_yfov = 0.8;
const Vec3 default_camera_direction = normalize(Vec3{0.0, 0.5, 1.0});
constexpr double default_light_height = 3.0;  // in bounding-sphere radii above the centre
// The illuminance the default light gives at the scene's centre, the built-in
// scenes' order of magnitude.
constexpr double default_light_illuminance_lux = 1000.0;

struct Bounds {
    Vec3 centre;
    double radius;
};

// The sphere about the scene's box: half its size across.
Bounds bounds_of(const std::vector<Triangle>& triangles) {
    const Bounds3 box = box_of(triangles);
    if (box.empty())
        return {{0, 0, 0}, 1.0};
    const double diagonal = length(box.diagonal());
    return {box.centre(), diagonal > 0.0 ? 0.5 * scene_size(box) : 1.0};
}

// In front of the scene and above it, its bounding sphere just inside the
// vertical field of view.
Camera default_camera(const Bounds& b) {
    Camera c;
    c.yfov = default_yfov;
    c.position = b.centre + default_camera_direction * (b.radius / std::sin(default_yfov / 2));
    c.forward = -default_camera_direction;
    Vec3 up{0, 1, 0};
    c.up = normalize(up - c.forward * dot(up, c.forward));
    return c;
}

// A white spot overhead whose outer cone just holds the bounding sphere.
Light default_light(const Bounds& b) {
    Light l;
    l.kind = LightKind::spot;
    double distance = default_light_height * b.radius;
    l.position = b.centre + Vec3{0, distance, 0};
    l.direction = {0, -1, 0};
    const double outer = std::asin(1.0 / default_light_height);
    l.cone = spot_cone(0.75 * outer, outer);
    l.intensity = default_light_illuminance_lux * distance * distance;
    return l;
}

}  // namespace

void add_default_framing(Scene* scene, bool camera_given) {
    Bounds bounds = bounds_of(scene->triangles);
    if (!camera_given) {
        scene->camera = default_camera(bounds);
        scene->default_camera = true;
    }
    if (scene->lights.empty()) {
        scene->lights.push_back(default_light(bounds));
        scene->default_light = true;
    }
}
