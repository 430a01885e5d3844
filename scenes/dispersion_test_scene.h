// SPDX-License-Identifier: Apache-2.0
// The built-in dispersion-test scene: a board of glass prisms over a checker
// floor, in rows of index and columns of dispersion, lit by a low sun from
// one side, so that each throws its fan on the floor behind it: none where
// the index is 1, a fan that turns further as the index grows and spreads
// wider as the dispersion does. The scene users bring to see a renderer's
// dispersion. Written here once, for the generator and the tests.
#pragma once

#include "scenes/scene_description.h"
#include "scenes/table.h"

namespace dispersion_test_scene {

// The rows, along z, and the columns, along x (KHR_materials_ior and
// KHR_materials_dispersion).
constexpr double row_iors[] = {1.0, 1.33, 1.5, 1.76, 2.42};
constexpr double column_dispersions[] = {0.0, 0.5, 1.0, 2.0, 5.0};
constexpr int board_size = 5;
constexpr double row_spacing = 0.3;
constexpr double column_spacing = 0.5;

// Each prism: a thin upright wedge standing on the floor, its edge up, of
// apex_angle, base_width across x and prism_length along z. Its faces are
// steep, so that even diamond's light leaves it without total internal
// reflection.
constexpr double apex_angle = radians(14);
constexpr double base_width = 0.03;
constexpr double prism_length = 0.2;

// The sun: travelling along +x, sun_elevation below the horizontal, in lux.
// Over a column's spacing it drops further than a prism is tall, so that the
// light a prism meets has passed over the one before.
constexpr double sun_elevation = radians(15);
constexpr double sun_illuminance = 1000.0;

// The checker floor: squares of checker_square, light and dark, over
// floor_half_x by floor_half_z about the origin.
constexpr double checker_square = 0.1;
constexpr double floor_half_x = 1.6;
constexpr double floor_half_z = 1.0;
constexpr double light_grey = 0.8;
constexpr double dark_grey = 0.25;

// The camera: above the board's near side, looking down at its middle.
constexpr double camera_yfov = 0.75;

// Where the prism of row r and column c stands: the middle of its base.
Vec3 prism_base(int row, int column);
// The prism's height, from its base to its edge.
double prism_height();

}  // namespace dispersion_test_scene

SceneDescription dispersion_test_scene_description();
