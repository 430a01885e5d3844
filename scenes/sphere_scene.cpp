// SPDX-License-Identifier: Apache-2.0
#include "scenes/sphere_scene.h"

#include <cmath>

#include "scenes/icosphere.h"

using namespace sphere_scene;

// Assembles the scene from the header's constants; the meshes refer to the materials by index, 0
// for the table and 1 for the ball, so the order of that list matters.
SceneDescription sphere_scene_description() {
    SceneDescription scene;
    scene.name = "sphere";
    scene.materials = {table_material(), glass_material("glass", ball_ior, 0.0)};
    scene.meshes.push_back(table_mesh(table_half_size, 0));
    scene.meshes.push_back(
        icosphere({0, ball_centre_y, 0}, ball_radius, ball_subdivisions, "ball", 1));

    Light sun;
    sun.kind = LightKind::directional;
    sun.position = {0, ball_centre_y + 3 * ball_radius, 0};  // where its node stands
    sun.direction = {0, -1, 0};
    sun.colour = {1, 1, 1};
    sun.intensity = sun_illuminance;
    scene.lights = {{sun}};

    const Vec3 focus{0, table_top_y, 0};
    // Since 0.6² + 0.8² = 1, the offset has unit length before scaling; the camera aims halfway up
    // to the ball's centre, at y = 0.03.
    scene.camera =
        camera_looking_at(focus + Vec3{0.6 * std::cos(camera_elevation), std::sin(camera_elevation),
                                       0.8 * std::cos(camera_elevation)} *
                                      camera_distance,
                          Vec3{0, ball_centre_y / 2, 0}, camera_yfov);
    return scene;
}
