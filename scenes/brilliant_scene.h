// SPDX-License-Identifier: Apache-2.0
// The built-in brilliant scene: a round brilliant of diamond in the classic
// ideal proportions, held upside down above a white table under a spot from
// above: the light enters by the pavilion and leaves by the crown, its fire
// on the table (held table up, the stone sends nearly all of it back up).
// The stone is the intersection of its facets' half-spaces, so that every
// facet is planar and exact. Its proportions and placement are written here
// once, for the generator and the tests.
#pragma once

#include <vector>

#include "scenes/convex_polyhedron.h"
#include "scenes/scene_description.h"
#include "scenes/table.h"

namespace brilliant_scene {

// The table (table.h): x and z from -table_half_size to table_half_size.
constexpr double table_half_size = 0.4;

// The stone: the girdle's diameter, the table's width (corner to corner) as
// a share of it, the crown's and the pavilion's main facets' angles to the
// girdle's plane, the star facets' and lower girdle facets' lengths as
// shares of the way from the table's edge (the culet) to the girdle, and
// the girdle's thickness as a share of the diameter.
constexpr double diameter = 0.04;
constexpr double table_ratio = 0.53;
constexpr double crown_angle = radians(34.5);
constexpr double pavilion_angle = radians(40.75);
constexpr double star_length = 0.5;
constexpr double lower_girdle_length = 0.775;
constexpr double girdle_ratio = 0.015;
// Upside down, the table facet this high above the table.
constexpr double table_clearance = 0.02;
// Diamond: its index at the d line and its Abbe number.
constexpr double diamond_ior = 2.417;
constexpr double diamond_abbe_number = 55.3;
constexpr double diamond_dispersion = 20.0 / diamond_abbe_number;

// The spot: spot_distance from the culet, tilted spot_tilt from straight
// down, its cone just wider than the stone.
constexpr double spot_distance = 0.3;
constexpr double spot_tilt = radians(10);
constexpr double spot_outer_cone = 0.1;
constexpr double spot_inner_cone = 0.07;
constexpr double spot_intensity = 100.0;  // candela

// The camera: camera_distance from the point of the table under the stone,
// camera_elevation from straight above it, on the side away from the spot.
constexpr double camera_distance = 0.3;
constexpr double camera_elevation = radians(35);
constexpr double camera_yfov = 0.7;

}  // namespace brilliant_scene

// The kinds of facet, in the order their planes are listed.
enum class FacetKind { table, star, bezel, upper_girdle, girdle, pavilion_main, lower_girdle };

struct BrilliantGeometry {
    std::vector<Plane> planes;  // outward, one for each facet
    std::vector<FacetKind> kinds;
    // Heights: the table facet (the stone's lowest face), the girdle's crown
    // and pavilion edges, the culet (its highest point).
    double table_y, crown_girdle_y, pavilion_girdle_y, culet_y;
    Vec3 spot_position;
    Vec3 spot_direction;  // unit
};

BrilliantGeometry brilliant_geometry();

SceneDescription brilliant_scene_description();
