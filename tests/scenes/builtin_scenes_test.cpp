// SPDX-License-Identifier: Apache-2.0
// The built-in scenes as the loader reads them from the committed files:
// what they hold, and where their light lands, traced by the test itself.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "caustics/gltf_loader.h"
#include "glass/angle.h"
#include "programs/irisfan_caustics_options.h"
#include "scenes/brilliant_scene.h"
#include "scenes/dispersion_test_scene.h"
#include "scenes/prism_scene.h"
#include "scenes/sphere_scene.h"
#include "tests/scenes/scene_trace.h"

namespace {

Scene load_builtin(const std::string& name) {
    Scene scene;
    std::string error;
    EXPECT_TRUE(
        load_gltf_scene(std::string(IRISFAN_SCENES_DIR) + "/" + name + ".gltf", &scene, &error))
        << error;
    return scene;
}

void expect_near(Vec3 a, Vec3 b, double tolerance, const char* what) {
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

const double violet_nm = 400.0, d_line_nm = 587.6, red_nm = 700.0;

// A ray of the spot's cone: its axis turned by angle about the given axis.
Vec3 turned(Vec3 direction, Vec3 axis, double angle) {
    axis = normalize(axis);
    return direction * std::cos(angle) + cross(axis, direction) * std::sin(angle) +
           axis * (dot(axis, direction) * (1 - std::cos(angle)));
}

// Where a point falls across a picture of the programs' default size: -1 at
// its left edge, 1 at its right; and up, -1 to 1 bottom to top.
struct PictureSpot {
    double across, up;
};
PictureSpot picture_spot(const Camera& camera, Vec3 point) {
    const double half_height = std::tan(camera.yfov / 2);
    const double half_width = half_height * kDefaultWidth / kDefaultHeight;
    const ViewAngles a = view_angles(camera, point);
    return {std::tan(a.across) / half_width, std::tan(a.up) / half_height};
}

// Inside the camera's view with a margin, in a picture of the programs'
// default size.
void expect_in_view(const Camera& camera, Vec3 point, const char* what) {
    const PictureSpot spot = picture_spot(camera, point);
    EXPECT_LT(std::fabs(spot.across), 0.8) << what;
    EXPECT_LT(std::fabs(spot.up), 0.8) << what;
}

TEST(PrismScene, HoldsACrownPrismATableASpotAndACamera) {
    using namespace prism_scene;
    Scene scene = load_builtin("prism");
    ASSERT_EQ(scene.materials.size(), 2u);
    const Material& glass = scene.materials[1];
    EXPECT_TRUE(glass.glass);
    EXPECT_FALSE(scene.materials[0].glass);
    EXPECT_EQ(glass.ior, crown_ior);
    EXPECT_EQ(glass.dispersion, 20.0 / 64.17);
    EXPECT_FALSE(scene.default_light);
    EXPECT_FALSE(scene.default_camera);

    // The prism's faces: two triangles of the ends and three rectangles, and
    // between the faces the light crosses, the apex angle of 60 degrees.
    const PrismGeometry g = prism_geometry();
    int prism_triangles = 0;
    for (const Triangle& t : scene.triangles) {
        if (t.material != 1)
            continue;
        ++prism_triangles;
        for (const Vec3& p : t.p) {
            EXPECT_GE(p.y, table_top_y - 1e-7);
            EXPECT_LE(p.y, table_top_y + prism_height + 1e-7);
        }
    }
    EXPECT_EQ(prism_triangles, 2 + 3 * 2);
    EXPECT_NEAR(std::acos(-dot(g.entry.normal, g.exit.normal)), radians(60.0), 1e-12);

    ASSERT_EQ(scene.lights.size(), 2u);  // the spot and the backdrop's light
    const Light& spot = scene.lights[0];
    EXPECT_EQ(spot.kind, LightKind::spot);
    expect_near(spot.position, g.spot_position, 1e-12, "spot position");
    expect_near(spot.direction, g.spot_direction, 1e-12, "spot direction");
    EXPECT_EQ(spot.cone.outer, spot_outer_cone);
    EXPECT_EQ(spot.cone.inner, spot_inner_cone);
}

// The spot's light, traced through the prism by Snell's law at three
// wavelengths: the whole cone enters by the entry face, at least deviation
// for the d line (the ray inside runs parallel to the back face); the
// spectrum lands on the table, well inside it and the camera's view; violet
// turns further than red; the spread of the colours is several times the
// width the cone gives one colour, so that the colours come apart; and the
// camera sees it across a good part of its picture.
TEST(PrismScene, CastsItsSpectrumAcrossTheTable) {
    using namespace prism_scene;
    Scene scene = load_builtin("prism");
    const PrismGeometry g = prism_geometry();
    const Light& spot = scene.lights[0];
    const Vec3 side = normalize(cross(spot.direction, Vec3{0, 1, 0}));
    const Vec3 up = cross(side, spot.direction);

    Vec3 landing[3];
    const double wavelengths[3] = {violet_nm, d_line_nm, red_nm};
    for (int i = 0; i < 3; ++i) {
        LightPath path = trace_light(scene, spot.position, spot.direction, wavelengths[i]);
        ASSERT_TRUE(path.landed) << wavelengths[i];
        EXPECT_EQ(path.glass_hits, 2) << wavelengths[i];
        EXPECT_NEAR(dot(path.first_glass.normal, g.entry.normal), 1.0, 1e-6);
        landing[i] = path.landing.point;
        EXPECT_NEAR(landing[i].y, table_top_y, 1e-9) << wavelengths[i];
        EXPECT_LT(std::fabs(landing[i].x), table_half_size - 0.1) << wavelengths[i];
        EXPECT_LT(std::fabs(landing[i].z), table_half_size - 0.1) << wavelengths[i];
        expect_in_view(scene.camera, landing[i], "spectrum");
    }
    expect_in_view(scene.camera, {0, table_top_y + prism_height / 2, 0}, "prism");

    // Least deviation at the d line, in the horizontal plane: inside the
    // prism the ray's horizontal part runs along the back face.
    {
        const double n = gltf_index(crown_ior, crown_dispersion, d_line_nm);
        Vec3 d = spot.direction, normal = g.entry.normal;
        double cos_i = -dot(d, normal), eta = 1 / n;
        Vec3 inside =
            d * eta + normal * (eta * cos_i - std::sqrt(1 - eta * eta * (1 - cos_i * cos_i)));
        Vec3 horizontal = normalize(Vec3{inside.x, 0, inside.z});
        EXPECT_NEAR(dot(horizontal, g.back.normal), 0.0, 0.01);
    }

    // Violet turns further from the spot's way than red.
    const Vec3 ahead = normalize(Vec3{spot.direction.x, 0, spot.direction.z});
    auto turn = [&](Vec3 p) {
        Vec3 from = p - g.aim_point;
        return std::atan2(-dot(from, Vec3{-ahead.z, 0, ahead.x}), dot(from, ahead));
    };
    EXPECT_GT(std::fabs(turn(landing[0])), std::fabs(turn(landing[2])));

    // The spread of the colours against one colour's width from the cone.
    const Vec3 spread = landing[0] - landing[2];
    const Vec3 across = normalize(spread);
    double width = 0.0;
    Vec3 edge_landings[4];
    int k = 0;
    for (Vec3 axis : {up, side})
        for (double sign : {-1.0, 1.0}) {
            Vec3 ray = turned(spot.direction, axis, sign * spot.cone.outer);
            LightPath path = trace_light(scene, spot.position, ray, d_line_nm);
            ASSERT_TRUE(path.landed);
            EXPECT_NEAR(dot(path.first_glass.normal, g.entry.normal), 1.0, 1e-6)
                << "the cone's edge";
            edge_landings[k++] = path.landing.point;
        }
    for (int a = 0; a < 4; ++a)
        for (int b = 0; b < 4; ++b)
            width = std::fmax(width, std::fabs(dot(edge_landings[a] - edge_landings[b], across)));
    EXPECT_GT(length(spread), 3 * width)
        << "spread " << length(spread) << " m, width " << width << " m";

    // Seen from the camera, violet to red spans a good part of the picture's
    // width, not a sliver at the foot of the room.
    const double share = std::fabs(picture_spot(scene.camera, landing[0]).across -
                                   picture_spot(scene.camera, landing[2]).across) /
                         2;
    EXPECT_GT(share, 0.25);
    std::printf(
        "prism: spectrum %.1f mm across, one colour %.1f mm wide, %.0f mm from the prism, "
        "%.0f %% of the picture's width\n",
        1000 * length(spread), 1000 * width, 1000 * length(landing[1] - g.aim_point), 100 * share);
}

// Seen from the camera just past the prism's outline, above it and to
// either side, the board stands behind it, upright and lit by the backlight's full cone:
// the glass is seen against a glow. The backlight's cone misses every corner
// of the prism, so that it lights neither the glass nor, through it, the
// table.
TEST(PrismScene, ShowsThePrismAgainstALitBoard) {
    using namespace prism_scene;
    Scene scene = load_builtin("prism");
    ASSERT_EQ(scene.lights.size(), 2u);
    const Light& backlight = scene.lights[1];
    EXPECT_EQ(backlight.kind, LightKind::spot);
    const Camera& camera = scene.camera;
    auto angle_off_axis = [&](Vec3 p) {
        return std::acos(dot(normalize(p - backlight.position), backlight.direction));
    };

    int corners = 0;
    double left = INFINITY, right = -INFINITY, top = -INFINITY;
    for (const Triangle& t : scene.triangles) {
        if (t.material != 1)
            continue;
        for (const Vec3& p : t.p) {
            ++corners;
            EXPECT_GT(angle_off_axis(p), backlight.cone.outer);
            const ViewAngles a = view_angles(camera, p);
            left = std::fmin(left, a.across);
            right = std::fmax(right, a.across);
            top = std::fmax(top, a.up);
        }
    }
    ASSERT_GT(corners, 0);

    const Vec3 side = normalize(cross(camera.forward, camera.up));
    auto towards = [&](double across, double up) {
        return normalize(camera.forward + side * std::tan(across) + camera.up * std::tan(up));
    };
    const double margin = 0.01;  // radians past the prism's outline
    const Vec3 past[] = {towards(left - margin, top / 2), towards(right + margin, top / 2),
                         towards((left + right) / 2, top + margin)};
    for (const Vec3& d : past) {
        const Hit hit = nearest_hit(scene, camera.position, d);
        ASSERT_TRUE(hit.found);
        EXPECT_EQ(scene.triangles[hit.triangle].material, 0u) << "the board, a receiver";
        EXPECT_NEAR(hit.normal.y, 0.0, 1e-12) << "upright";
        EXPECT_GT(hit.point.y, table_top_y);
        EXPECT_LT(angle_off_axis(hit.point), backlight.cone.outer);
        // Nothing between it and the backlight.
        const Vec3 to_light = backlight.position - hit.point;
        const Hit shade = nearest_hit(scene, hit.point, normalize(to_light));
        EXPECT_TRUE(!shade.found || shade.t > length(to_light));
    }
}

}  // namespace

namespace {

// The facets of the round brilliant as the half-spaces cut them: how many
// of each kind and how many corners each has (a table of eight, kites for
// the bezels and pavilion mains, triangles for the stars and the girdle
// facets), every corner inside every half-space, and the proportions
// measured on the cut stone.
TEST(BrilliantScene, IsTheIdealRoundBrilliant) {
    using namespace brilliant_scene;
    const BrilliantGeometry g = brilliant_geometry();
    const Polyhedron stone = intersect_half_spaces(g.planes, 1e-6 * diameter);
    struct Expected {
        FacetKind kind;
        int count, corners;
    };
    const Expected expected[] = {{FacetKind::table, 1, 8},        {FacetKind::star, 8, 3},
                                 {FacetKind::bezel, 8, 4},        {FacetKind::upper_girdle, 16, 3},
                                 {FacetKind::girdle, 16, 4},      {FacetKind::pavilion_main, 8, 4},
                                 {FacetKind::lower_girdle, 16, 3}};
    int facets = 0;
    for (const Expected& e : expected) {
        int count = 0;
        for (size_t f = 0; f < g.planes.size(); ++f) {
            if (g.kinds[f] != e.kind)
                continue;
            ++count;
            EXPECT_EQ(stone.faces[f].size(), static_cast<size_t>(e.corners))
                << "facet " << f << " of kind " << static_cast<int>(e.kind);
        }
        EXPECT_EQ(count, e.count) << static_cast<int>(e.kind);
        if (e.kind != FacetKind::girdle)
            facets += count;
    }
    EXPECT_EQ(facets, 57);
    for (const Vec3& v : stone.vertices)
        for (const Plane& p : g.planes)
            EXPECT_LE(dot(p.normal, v), p.offset + 1e-12);

    double table_radius = 0, girdle_radius = 0;
    for (size_t f = 0; f < g.planes.size(); ++f)
        for (uint32_t v : stone.faces[f]) {
            const Vec3 p = stone.vertices[v];
            double r = std::hypot(p.x, p.z);
            if (g.kinds[f] == FacetKind::table)
                table_radius = std::fmax(table_radius, r);
            girdle_radius = std::fmax(girdle_radius, r);
        }
    EXPECT_NEAR(girdle_radius * 2, diameter, 1e-12);
    EXPECT_NEAR(table_radius / girdle_radius, table_ratio, 1e-9);
    for (size_t f = 0; f < g.planes.size(); ++f) {
        double tilt = std::acos(std::fabs(g.planes[f].normal.y));
        if (g.kinds[f] == FacetKind::bezel) {
            EXPECT_NEAR(tilt, radians(34.5), 1e-12);
        }
        if (g.kinds[f] == FacetKind::pavilion_main) {
            EXPECT_NEAR(tilt, radians(40.75), 1e-12);
        }
    }
    // The crown's and the pavilion's depths that these angles give.
    EXPECT_NEAR((g.crown_girdle_y - g.table_y) / diameter, 0.162, 0.001);
    EXPECT_NEAR((g.culet_y - g.pavilion_girdle_y) / diameter, 0.431, 0.001);
}

// The stone in the file: diamond, flat-shaded (each facet's triangles carry
// its plane's normal), and under the spot it throws coloured light on the
// table: rays of the spot's cone, traced through it by Snell's law, land on
// the table after the stone, violet and red apart.
TEST(BrilliantScene, ThrowsFireOnTheTable) {
    using namespace brilliant_scene;
    Scene scene = load_builtin("brilliant");
    const BrilliantGeometry g = brilliant_geometry();
    ASSERT_EQ(scene.materials.size(), 2u);
    EXPECT_TRUE(scene.materials[1].glass);
    EXPECT_EQ(scene.materials[1].ior, diamond_ior);
    EXPECT_EQ(scene.materials[1].dispersion, 20.0 / 55.3);
    for (const Triangle& t : scene.triangles) {
        if (t.material != 1)
            continue;
        Vec3 face = normalize(cross(t.p[1] - t.p[0], t.p[2] - t.p[0]));
        bool on_a_plane = false;
        for (const Plane& p : g.planes)
            on_a_plane |= dot(face, p.normal) > 1 - 1e-6;
        EXPECT_TRUE(on_a_plane);
        for (const Vec3& n : t.n)
            EXPECT_GT(dot(face, n), 1 - 1e-6);
    }

    const Light& spot = scene.lights[0];
    expect_near(spot.position, g.spot_position, 1e-12, "spot position");
    const Vec3 side = normalize(cross(spot.direction, Vec3{0, 0, 1}));
    const Vec3 up = cross(side, spot.direction);
    int rays = 0, through = 0, fire = 0, fire_in_view = 0;
    double widest = 0;
    for (int i = -20; i <= 20; ++i)
        for (int j = -20; j <= 20; ++j) {
            Vec3 ray = spot.direction + side * (i * spot.cone.outer / 20) +
                       up * (j * spot.cone.outer / 20);
            LightPath violet = trace_light(scene, spot.position, ray, violet_nm);
            LightPath red = trace_light(scene, spot.position, ray, red_nm);
            ++rays;
            if (!violet.landed || !red.landed || violet.glass_hits == 0)
                continue;
            ++through;
            double apart = length(violet.landing.point - red.landing.point);
            widest = std::fmax(widest, apart);
            if (apart > 1e-4) {
                ++fire;
                ViewAngles a = view_angles(scene.camera, violet.landing.point);
                fire_in_view += std::fabs(a.across) < scene.camera.yfov / 2 &&
                                std::fabs(a.up) < scene.camera.yfov / 2;
            }
        }
    EXPECT_GT(fire, 100);
    EXPECT_GT(fire_in_view, fire * 3 / 4);
    std::printf(
        "brilliant: of %d rays, %d reach the table through the stone, %d with violet and red "
        "over 0.1 mm apart (at most %.1f mm), %d of them in view\n",
        rays, through, fire, 1000 * widest, fire_in_view);
    expect_in_view(scene.camera, {0, g.culet_y, 0}, "culet");
    expect_in_view(scene.camera, {0, g.table_y, 0}, "table facet");
}

}  // namespace

namespace {

// The ball, traced by the test: rays of the light near the ball's axis
// (where the ball-lens formula holds) cross the axis at
// f = n D / (4 (n - 1)) below the centre, and land on the table within a
// fraction of a millimetre of the point under the ball; the ball's smooth
// normals keep the focus sharp.
TEST(SphereScene, FocusesOnTheTable) {
    using namespace sphere_scene;
    Scene scene = load_builtin("sphere");
    ASSERT_EQ(scene.materials.size(), 2u);
    EXPECT_TRUE(scene.materials[1].glass);
    EXPECT_EQ(scene.materials[1].ior, 1.5);
    EXPECT_EQ(scene.materials[1].dispersion, 0.0);
    ASSERT_EQ(scene.lights.size(), 1u);
    EXPECT_EQ(scene.lights[0].kind, LightKind::directional);
    expect_near(scene.lights[0].direction, {0, -1, 0}, 1e-12, "light direction");

    // Wound counter-clockwise seen from outside, as its normals face.
    for (const Triangle& t : scene.triangles) {
        if (t.material == 1) {
            EXPECT_GT(dot(cross(t.p[1] - t.p[0], t.p[2] - t.p[0]), t.n[0]), 0.0);
        }
    }

    const double f = 1.5 * 2 * ball_radius / (4 * (1.5 - 1));
    double worst_landing = 0, worst_crossing = 0;
    for (double r : {0.02, 0.05, 0.08})
        for (int k = 0; k < 8; ++k) {
            double phi = k * radians(45) + 0.1;
            Vec3 start{r * ball_radius * std::cos(phi), ball_centre_y + 2 * ball_radius,
                       r * ball_radius * std::sin(phi)};
            LightPath path = trace_light(scene, start, {0, -1, 0}, d_line_nm);
            ASSERT_TRUE(path.landed);
            EXPECT_EQ(path.glass_hits, 2);
            Vec3 p = path.landing.point, d = path.direction;
            worst_landing = std::fmax(worst_landing, std::hypot(p.x, p.z));
            // Where the ray is closest to the axis, on its way down.
            double t = -(p.x * d.x + p.z * d.z) / (d.x * d.x + d.z * d.z);
            worst_crossing =
                std::fmax(worst_crossing, std::fabs((p.y + t * d.y) - (ball_centre_y - f)));
        }
    EXPECT_LT(worst_crossing, 0.01 * ball_radius);
    EXPECT_LT(worst_landing, 0.0002);
    std::printf(
        "sphere: paraxial rays cross the axis within %.3f mm of f below the centre, land within "
        "%.3f mm of the point under the ball\n",
        1000 * worst_crossing, 1000 * worst_landing);
    expect_in_view(scene.camera, {0, table_top_y, 0}, "focus");
    expect_in_view(scene.camera, {0, ball_centre_y + ball_radius, 0}, "ball's top");
}

}  // namespace

// The dispersion test: a prism of each index and dispersion of the board,
// the sun's ray through its middle traced by Snell's law at the two ends of
// the spectrum. Index 1 lets it through unturned; a greater index turns it
// further down onto the floor, and a greater dispersion spreads the two
// ends further apart; none at dispersion 0. Every fan lands on the floor in
// the camera's view, before the next column and without total internal
// reflection, from light that passed over the prisms before it.
TEST(DispersionTestScene, EachPrismFansOutAsItsIndexAndDispersionSay) {
    using namespace dispersion_test_scene;
    Scene scene = load_builtin("dispersion-test");
    ASSERT_EQ(scene.lights.size(), 1u);
    const Vec3 sun = scene.lights[0].direction;
    // The turn from the sun's way, down, in radians, and the fan's width on
    // the floor.
    double turn[board_size][board_size], spread[board_size][board_size];
    for (int row = 0; row < board_size; ++row) {
        for (int column = 0; column < board_size; ++column) {
            const std::string name =
                "row " + std::to_string(row) + " column " + std::to_string(column);
            const Vec3 middle = prism_base(row, column) + Vec3{0, prism_height() / 2, 0};
            const Vec3 from = middle - sun * (2 * column_spacing);
            Vec3 landing[2];
            double down = 0.0;
            int k = 0;
            for (const double nm : {violet_nm, red_nm}) {
                const LightPath path = trace_light(scene, from, sun, nm);
                ASSERT_TRUE(path.landed) << name;
                ASSERT_EQ(path.glass_hits, 2) << name;
                const Material& glass =
                    scene.materials[scene.triangles[path.first_glass.triangle].material];
                EXPECT_EQ(glass.ior, row_iors[row]) << name;
                EXPECT_EQ(glass.dispersion, column_dispersions[column]) << name;
                EXPECT_NEAR(path.landing.point.y, table_top_y, 1e-9) << name;
                EXPECT_LT(path.landing.point.x, middle.x + column_spacing - base_width) << name;
                expect_in_view(scene.camera, path.landing.point, name.c_str());
                landing[k++] = path.landing.point;
                down = std::asin(-path.direction.y) - sun_elevation;
            }
            turn[row][column] = down;
            spread[row][column] = length(landing[0] - landing[1]);
        }
    }
    for (int column = 0; column < board_size; ++column) {
        EXPECT_NEAR(turn[0][column], 0.0, 1e-9) << "index 1 turns no light";
        EXPECT_NEAR(spread[0][column], 0.0, 1e-9) << "index 1 spreads no light";
        for (int row = 1; row < board_size; ++row) {
            EXPECT_GT(turn[row][column], turn[row - 1][column] + radians(2)) << row << column;
        }
    }
    for (int row = 1; row < board_size; ++row) {
        EXPECT_NEAR(spread[row][0], 0.0, 1e-9) << "dispersion 0 spreads no light";
        for (int column = 1; column < board_size; ++column) {
            EXPECT_GT(spread[row][column], 1.5 * spread[row][column - 1]) << row << column;
        }
        // At dispersion 5 the fan is wide enough to see its hues apart:
        // several of the checker's squares for diamond, a millimetre for the
        // least.
        EXPECT_GT(spread[row][board_size - 1], 1e-3) << row;
    }
    std::printf("dispersion test: diamond at dispersion 5 turns %.1f degrees, fans %.0f mm\n",
                turn[board_size - 1][board_size - 1] * 180 / kPi,
                1000 * spread[board_size - 1][board_size - 1]);
}
