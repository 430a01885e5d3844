// SPDX-License-Identifier: Apache-2.0
#include "scenes/dispersion_test_scene.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "scenes/convex_polyhedron.h"

using namespace dispersion_test_scene;

namespace {

// A printed number as a name shows it: 1.33, 0.5.
std::string number_name(double x) {
    // %g drops trailing zeros, so 1.0 becomes "1" and 0.0 becomes "0". With its six significant
    // digits, a finite double's text fits in the 16 bytes.
    char text[16];
    std::snprintf(text, sizeof text, "%g", x);
    return text;
}

// The floor's squares of one shade: those whose column and row add up to
// `parity`, facing up.
SceneMesh checker_mesh(int parity, uint32_t material) {
    SceneMesh mesh;
    mesh.name = parity == 0 ? "floor, light squares" : "floor, dark squares";
    mesh.material = material;
    // Rounded, not truncated: the quotient of two inexact decimals can fall just under a whole
    // number, and a cast would then lose a row. The floor is 32 by 20 squares.
    const int across = static_cast<int>(std::lround(2 * floor_half_x / checker_square));
    const int deep = static_cast<int>(std::lround(2 * floor_half_z / checker_square));
    for (int i = 0; i < across; ++i) {
        for (int j = 0; j < deep; ++j) {
            // The counts are never negative, so the remainder is 0 or 1, and the calls with parity
            // 0 and 1 split the floor with no overlap.
            if ((i + j) % 2 != parity) {
                continue;
            }
            const double x0 = -floor_half_x + i * checker_square, x1 = x0 + checker_square;
            const double z0 = -floor_half_z + j * checker_square, z1 = z0 + checker_square;
            // Taken before this square's four corners are added, so that its indices count from
            // them.
            const uint32_t first = static_cast<uint32_t>(mesh.positions.size());
            for (const Vec3& p : {Vec3{x0, table_top_y, z0}, Vec3{x0, table_top_y, z1},
                                  Vec3{x1, table_top_y, z1}, Vec3{x1, table_top_y, z0}}) {
                mesh.positions.push_back(p);
                mesh.normals.push_back({0, 1, 0});
            }
            // Counter-clockwise seen from above.
            for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) {
                mesh.indices.push_back(first + k);
            }
        }
    }
    return mesh;
}

Material grey(const char* name, double shade) {
    Material m;
    m.name = name;
    m.base_colour = {shade, shade, shade};
    return m;
}

}  // namespace

namespace dispersion_test_scene {

// The offsets run evenly about zero: for five columns the middle is 2, so column 0 stands at x =
// -1 and column 4 at x = 1. Dividing by 2.0 would keep the half that an even board needs.
Vec3 prism_base(int row, int column) {
    return {(column - (board_size - 1) / 2.0) * column_spacing, table_top_y,
            (row - (board_size - 1) / 2.0) * row_spacing};
}

double prism_height() {
    return base_width / 2 / std::tan(apex_angle / 2);
}

}  // namespace dispersion_test_scene

SceneDescription dispersion_test_scene_description() {
    SceneDescription scene;
    scene.name = "dispersion-test";
    // Meshes name materials by their place in this list, so the greys must stay at 0 and 1, and
    // the glasses follow from 2.
    scene.materials = {grey("light squares", light_grey), grey("dark squares", dark_grey)};
    scene.meshes.push_back(checker_mesh(0, 0));
    scene.meshes.push_back(checker_mesh(1, 1));

    // Each face leans apex_angle / 2 from the vertical.
    const double lean = apex_angle / 2;
    // A face leaning 7 degrees from the vertical has a normal tilted 7 degrees up from the
    // horizontal.
    const Vec3 left_normal{-std::cos(lean), std::sin(lean), 0};
    const Vec3 right_normal{std::cos(lean), std::sin(lean), 0};
    for (int row = 0; row < board_size; ++row) {
        for (int column = 0; column < board_size; ++column) {
            const double ior = row_iors[row], dispersion = column_dispersions[column];
            // Read before the push, so it is the index the new glass is about to take.
            const uint32_t material = static_cast<uint32_t>(scene.materials.size());
            scene.materials.push_back(glass_material(
                "ior " + number_name(ior) + ", dispersion " + number_name(dispersion), ior,
                dispersion));
            const Vec3 base = prism_base(row, column);
            const Vec3 left = base - Vec3{base_width / 2, 0, 0};
            const Vec3 right = base + Vec3{base_width / 2, 0, 0};
            // Each leaning plane's offset comes from a point it passes through, a bottom edge of
            // the wedge. The two meet prism_height() above the base, about 0.122, so no top plane
            // is needed.
            std::vector<Plane> faces = {{left_normal, dot(left_normal, left)},
                                        {right_normal, dot(right_normal, right)},
                                        {{0, -1, 0}, -table_top_y},
                                        {{0, 0, 1}, base.z + prism_length / 2},
                                        {{0, 0, -1}, -(base.z - prism_length / 2)}};
            scene.meshes.push_back(
                flat_mesh(intersect_half_spaces(faces, 1e-9), faces,
                          "prism " + std::to_string(row) + "," + std::to_string(column), material));
        }
    }

    Light sun;
    sun.kind = LightKind::directional;
    sun.position = {-floor_half_x, 1.0, 0};  // where its node stands
    sun.direction = {std::cos(sun_elevation), -std::sin(sun_elevation), 0};
    sun.colour = {1, 1, 1};
    sun.intensity = sun_illuminance;
    scene.lights = {{sun, "sun"}};

    scene.camera = camera_looking_at({0.2, 2.2, 2.4}, {0.1, 0, 0}, camera_yfov);
    return scene;
}
