// SPDX-License-Identifier: Apache-2.0
// The built-in prism scene: a 60-degree prism of crown glass standing on one
// end on a white table, a narrow spot from the side aimed slightly downward
// through it at the angle of least deviation, so that its spectrum is cast
// across the table. The geometry is written here once, for the generator and
// for the tests that trace it.
#pragma once

#include "scenes/convex_polyhedron.h"
#include "scenes/scene_description.h"
#include "scenes/table.h"

namespace prism_scene {

// The table (table.h): x and z from -table_half_size to table_half_size.
constexpr double table_half_size = 0.6;

// The prism: its triangle's sides prism_side long, its edges vertical and
// prism_height tall, its triangle's centre over the origin.
constexpr double apex_angle = radians(60);
constexpr double prism_side = 0.05;
constexpr double prism_height = 0.06;
// A crown glass: its index at the d line and its Abbe number.
constexpr double crown_ior = 1.5168;
constexpr double crown_abbe_number = 64.17;
constexpr double crown_dispersion = 20.0 / crown_abbe_number;

// The spot: it travels along +X tilted spot_tilt below the horizontal, its
// axis meeting the middle of the prism's entry face spot_aim_height above
// the table, from spot_distance away. Its cone is narrow next to the
// spectrum's spread (about 0.03 rad), so that the colours come apart.
constexpr double spot_tilt = radians(7);
constexpr double spot_aim_height = 0.035;
constexpr double spot_distance = 0.15;
constexpr double spot_inner_cone = 0.0015;
constexpr double spot_outer_cone = 0.002;
constexpr double spot_intensity = 20000.0;  // candela

// The camera: camera_back beyond where the spectrum lands (away from the
// prism) and camera_height above the table, looking at the point
// camera_target_fraction of the way from the prism to the spectrum.
constexpr double camera_back = 0.05;
constexpr double camera_height = 0.035;
constexpr double camera_target_fraction = 0.84;
constexpr double camera_yfov = 0.9;

}  // namespace prism_scene

// The figures a test traces, derived from the constants above.
struct PrismGeometry {
    // The prism's planes, outward: the face the spot enters, the face its
    // light leaves by, the back (the face opposite the apex edge), top, bottom.
    Plane entry, exit, back, top, bottom;
    Vec3 aim_point;  // where the spot's axis meets the entry face
    Vec3 spot_position;
    Vec3 spot_direction;  // unit
};

PrismGeometry prism_geometry();

SceneDescription prism_scene_description();
