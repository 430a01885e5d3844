// SPDX-License-Identifier: Apache-2.0
// The built-in sphere scene: a ball of glass above a white table, lit from
// straight above by a directional light, and placed so that its focus falls
// on the table. Written here once, for the generator and the tests.
#pragma once

#include "scenes/scene_description.h"
#include "scenes/table.h"

namespace sphere_scene {

// The table (table.h): x and z from -table_half_size to table_half_size.
constexpr double table_half_size = 0.4;

// The ball: a glass of index ball_ior without dispersion, smooth-shaded, fine
// enough (20 * 4^5 triangles) that its focus is sharp.
constexpr double ball_radius = 0.04;
constexpr double ball_ior = 1.5;
constexpr int ball_subdivisions = 5;
// A ball lens focuses parallel light at f = n D / (4 (n - 1)) from its
// centre, so its centre stands that high above the table.
constexpr double ball_focal_length = ball_ior * 2 * ball_radius / (4 * (ball_ior - 1));
constexpr double ball_centre_y = table_top_y + ball_focal_length;

// The light: straight down, in lux.
constexpr double sun_illuminance = 1000.0;

// The camera: camera_distance from the focus, camera_elevation above the
// table's plane.
constexpr double camera_distance = 0.35;
constexpr double camera_elevation = radians(40);
constexpr double camera_yfov = 0.6;

}  // namespace sphere_scene

SceneDescription sphere_scene_description();
