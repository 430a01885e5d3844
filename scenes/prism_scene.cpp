// SPDX-License-Identifier: Apache-2.0
#include "scenes/prism_scene.h"

#include <cmath>

#include "scenes/table.h"

using namespace prism_scene;

namespace {

// A point of the horizontal plane at height y: (x, z) in the plane.
Vec3 at(double x, double z, double y) {
    return {x, y, z};
}

// The vertical plane through a and b (at any height), facing away from c.
Plane vertical_side(Vec3 a, Vec3 b, Vec3 c) {
    Vec3 n = normalize(cross(b - a, Vec3{0, 1, 0}));
    if (dot(n, c - a) > 0.0)
        n = -n;
    return {n, dot(n, a)};
}

// The light's path at the d line through the prism at least deviation: the
// angle of incidence on the entry face.
double incidence_at_least_deviation() {
    return std::asin(crown_ior * std::sin(apex_angle / 2));
}

}  // namespace

PrismGeometry prism_geometry() {
    // In the prism's own frame (u along the back face, w towards the apex),
    // the ray inside runs parallel to the back face. The frame is turned so
    // that the incoming ray, at incidence_at_least_deviation() on the entry
    // face, runs along +X.
    const double turn = incidence_at_least_deviation() - apex_angle / 2;
    const double c = std::cos(turn), s = std::sin(turn);
    const double apex_w = prism_side * std::sqrt(3.0) / 2;
    const double centre_w = apex_w / 3;
    auto corner = [&](double u, double w) {
        w -= centre_w;
        return at(u * c + w * s, -u * s + w * c, 0.0);
    };
    const Vec3 back_left = corner(-prism_side / 2, 0), back_right = corner(prism_side / 2, 0),
               apex = corner(0, apex_w);

    PrismGeometry g;
    g.entry = vertical_side(back_left, apex, back_right);
    g.exit = vertical_side(apex, back_right, back_left);
    g.back = vertical_side(back_left, back_right, apex);
    g.top = {{0, 1, 0}, table_top_y + prism_height};
    g.bottom = {{0, -1, 0}, -table_top_y};
    Vec3 middle = (back_left + apex) * 0.5;
    g.aim_point = {middle.x, table_top_y + spot_aim_height, middle.z};
    g.spot_direction = {std::cos(spot_tilt), -std::sin(spot_tilt), 0.0};
    g.spot_position = g.aim_point - g.spot_direction * spot_distance;
    return g;
}

SceneDescription prism_scene_description() {
    const PrismGeometry g = prism_geometry();
    SceneDescription scene;
    scene.name = "prism";

    scene.materials = {table_material(),
                       glass_material("crown glass", crown_ior, crown_dispersion)};

    scene.meshes.push_back(table_mesh(table_half_size, 0));
    std::vector<Plane> faces = {g.entry, g.exit, g.back, g.top, g.bottom};
    scene.meshes.push_back(flat_mesh(intersect_half_spaces(faces, 1e-9), faces, "prism", 1));

    scene.lights = {{spot_light(g.spot_position, g.spot_direction, spot_inner_cone, spot_outer_cone,
                                spot_intensity)}};

    // Where the spectrum lands, near enough to aim the camera: the light
    // leaves the prism turned by the least deviation towards the back face
    // (in the prism's frame the ray leaves as it came, mirrored: turned by
    // twice the frame's turn, which is the deviation), and falls at the
    // spot's tilt to the table.
    const double deviation = 2 * incidence_at_least_deviation() - apex_angle;
    const Vec3 out{std::cos(deviation), 0, -std::sin(deviation)};
    const double run = spot_aim_height / std::tan(spot_tilt);
    const Vec3 landing = Vec3{g.aim_point.x, table_top_y, g.aim_point.z} + out * run;

    // The camera stands just beyond the spectrum, low, looking back over it
    // at the prism: the colours near, spread across the picture; the prism
    // further off, near the top.
    const Vec3 beyond = normalize(Vec3{landing.x, 0, landing.z});
    scene.camera = camera_looking_at(landing + beyond * camera_back + Vec3{0, camera_height, 0},
                                     landing * camera_target_fraction, camera_yfov);
    return scene;
}
