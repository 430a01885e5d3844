// SPDX-License-Identifier: Apache-2.0
// The built-in prism scene: a 60-degree prism of crown glass standing on one
// end on a white table, a narrow spot from the side aimed slightly downward
// through it at the angle of least deviation, so that its spectrum is cast
// across the table, a white board behind it lit by a second spot. The
// geometry is written here once, for the generator and for the tests that
// trace it.
#pragma once

#include "scenes/convex_polyhedron.h"
#include "scenes/scene_description.h"
#include "scenes/table.h"

namespace prism_scene {

// The table (table.h): x and z from -table_half_size to table_half_size.
// No larger than the spectrum and the board need: the photons' gathering
// reaches a share of the scene's size beyond the spectrum's edge, and a
// close camera sees every millimetre of that.
constexpr double table_half_size = 0.35;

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
// the table, from spot_distance away. The colours leave the prism about
// 0.027 rad apart (400 to 700 nm) and run some 26 cm to the table: a
// spectrum 7 mm across. The cone is narrow next to that, each colour's patch
// under 1 mm wide, so that the colours come apart cleanly.
constexpr double spot_tilt = radians(9);
constexpr double spot_aim_height = 0.04;
constexpr double spot_distance = 0.15;
constexpr double spot_inner_cone = 0.0006;
constexpr double spot_outer_cone = 0.0008;
constexpr double spot_intensity = 20000.0;  // candela

// The camera: camera_back beyond the middle of the spectrum (away from the
// prism) and camera_height above the table, looking back along the light's
// way at the prism, camera_pitch below the horizontal. So near and so low,
// the spectrum spans a third of the picture while the prism, 27 cm off,
// stands whole above it; the narrow field holds both.
constexpr double camera_back = 0.012;
constexpr double camera_height = 0.0025;
constexpr double camera_pitch = radians(0.5);
constexpr double camera_yfov = 0.62;

// The backdrop: so low a camera sees the prism against what stands behind
// it, and glass before an even grey is all but invisible. A white board
// stands on the table square to the camera's view, its face
// backdrop_distance beyond the prism's axis (just beyond the spot). The
// backlight, a spot backlight_distance in front of the board and
// backlight_height up, aimed at it backlight_aim_height up and
// backlight_aim_across to the right of the prism, lights a glow on it that
// the glass shows its faces and edges against; its cone misses the glass,
// so that it sends the prism no light and the photons no share.
constexpr double backdrop_distance = 0.16;
constexpr double backdrop_width = 0.55;
constexpr double backdrop_height = 0.25;
constexpr double backdrop_thickness = 0.01;
constexpr double backlight_distance = 0.06;
constexpr double backlight_height = 0.03;
constexpr double backlight_aim_height = 0.06;
constexpr double backlight_aim_across = 0.03;
constexpr double backlight_inner_cone = radians(40);
constexpr double backlight_outer_cone = radians(80);
// Bright enough that the glow comes out near white, dim enough that the
// spectrum stays the brightest part of the picture, which sets its exposure.
constexpr double backlight_intensity = 50.0;  // candela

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

// The spot's axis through the prism for light of an index, by Snell's law:
// where it lands on the table and its way there. The camera is placed by it.
struct Landing {
    Vec3 point;
    Vec3 direction;  // unit
};
Landing prism_landing(const PrismGeometry& g, double index);

SceneDescription prism_scene_description();
