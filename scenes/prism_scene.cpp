// SPDX-License-Identifier: Apache-2.0
#include "scenes/prism_scene.h"

#include <cmath>

#include "glass/dispersion.h"
#include "glass/snell.h"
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

// Where a ray meets a plane, from p along d.
Vec3 meet(Plane plane, Vec3 p, Vec3 d) {
    return p + d * ((plane.offset - dot(plane.normal, p)) / dot(plane.normal, d));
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

Landing prism_landing(const PrismGeometry& g, double index) {
    Vec3 inside, out;
    refract_direction(g.spot_direction, g.entry.normal, 1 / index, &inside);
    const Vec3 exit = meet(g.exit, g.aim_point, inside);
    refract_direction(inside, -g.exit.normal, index, &out);
    return {meet({{0, 1, 0}, table_top_y}, exit, out), out};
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

    // The middle of the spectrum, between where 400 and 700 nm land, and
    // the light's way there, level.
    const Dispersion crown = gltf_dispersion(crown_ior, crown_dispersion);
    const Landing violet = prism_landing(g, refractive_index(crown, 400));
    const Landing red = prism_landing(g, refractive_index(crown, 700));
    const Vec3 middle = (violet.point + red.point) * 0.5;
    const Vec3 up{0, 1, 0};
    const Vec3 ahead = normalize(
        Vec3{violet.direction.x + red.direction.x, 0, violet.direction.z + red.direction.z});
    const Vec3 eye = middle + ahead * camera_back + up * camera_height;
    const Vec3 look = ahead * -std::cos(camera_pitch) - up * std::sin(camera_pitch);
    scene.camera = camera_looking_at(eye, eye + look, camera_yfov);

    // The board and its light, about the line through the prism's axis
    // along the light's way; `right` as the camera sees it.
    const Vec3 right = cross(up, ahead);
    const Vec3 face = Vec3{0, table_top_y, 0} - ahead * backdrop_distance;
    std::vector<Plane> board = {{ahead, dot(ahead, face)},
                                {-ahead, -dot(ahead, face - ahead * backdrop_thickness)},
                                {right, backdrop_width / 2},
                                {-right, backdrop_width / 2},
                                {up, table_top_y + backdrop_height},
                                {-up, -table_top_y}};
    scene.meshes.push_back(flat_mesh(intersect_half_spaces(board, 1e-9), board, "backdrop", 0));
    const Vec3 backlight = face + ahead * backlight_distance + up * backlight_height;
    const Vec3 glow = face + right * backlight_aim_across + up * backlight_aim_height;
    scene.lights.push_back({spot_light(backlight, glow - backlight, backlight_inner_cone,
                                       backlight_outer_cone, backlight_intensity),
                            "backlight"});
    return scene;
}
