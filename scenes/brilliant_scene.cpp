// SPDX-License-Identifier: Apache-2.0
#include "scenes/brilliant_scene.h"

#include <cmath>

#include "scenes/table.h"

using namespace brilliant_scene;

namespace {

// A point at azimuth phi (from +X towards +Z), radius r, height y.
Vec3 polar(double phi, double r, double y) {
    return {r * std::cos(phi), y, r * std::sin(phi)};
}

// The plane tilted by angle from the horizontal, facing outwards at azimuth
// phi (up when upward, else down), through point.
Plane tilted(double phi, double angle, bool upward, Vec3 point) {
    Vec3 n{std::sin(angle) * std::cos(phi), (upward ? 1 : -1) * std::cos(angle),
           std::sin(angle) * std::sin(phi)};
    return {n, dot(n, point)};
}

// The plane through three points, facing away from the stone's axis.
Plane outward(Vec3 a, Vec3 b, Vec3 c, Vec3 inside) {
    Plane p = plane_through(a, b, c);
    if (dot(p.normal, inside) > p.offset)
        p = {-p.normal, -p.offset};
    return p;
}

}  // namespace

BrilliantGeometry brilliant_geometry() {
    BrilliantGeometry g;
    const double radius = diameter / 2;
    const double eighth = radians(45), sixteenth = radians(22.5);
    // Built table up with the culet at height 0, then turned over.
    const double pavilion_depth = radius * std::tan(pavilion_angle);
    const double culet = 0.0, girdle_bottom = culet + pavilion_depth,
                 girdle_top = girdle_bottom + girdle_ratio * diameter;
    // The bezels meet the table at its corners, radius table_ratio / 2.
    const double table_corner = table_ratio * radius;
    const double table = girdle_top + (radius - table_corner) * std::tan(crown_angle);
    const Vec3 centre{0, table / 2, 0};
    auto add = [&](Plane p, FacetKind kind) {
        g.planes.push_back(p);
        g.kinds.push_back(kind);
    };
    add({{0, 1, 0}, table}, FacetKind::table);

    // Each main facet k (bezel, pavilion main) faces azimuth k/8 of a turn;
    // between two of them, at k/8 + 1/16, the star, the girdle facets'
    // common corner and the lower girdles' point.
    std::vector<Vec3> star_points, crown_girdle_main, crown_girdle_between, pavilion_girdle_main,
        pavilion_girdle_between, lower_points;
    const double bezel_drop = std::tan(crown_angle), main_drop = std::tan(pavilion_angle);
    for (int k = 0; k < 8; ++k) {
        const double phi = k * eighth, between = phi + sixteenth;
        crown_girdle_main.push_back(polar(phi, radius, girdle_top));
        crown_girdle_between.push_back(polar(between, radius, girdle_top));
        pavilion_girdle_main.push_back(polar(phi, radius, girdle_bottom));
        pavilion_girdle_between.push_back(polar(between, radius, girdle_bottom));
        // The star's point, star_length of the way from the table's edge to
        // the girdle, on the bezels (which fall at the crown angle from the
        // girdle along their own azimuth).
        const double edge = table_corner * std::cos(sixteenth);
        const double r_star = edge + star_length * (radius - edge);
        star_points.push_back(polar(
            between, r_star, girdle_top + bezel_drop * (radius - r_star * std::cos(sixteenth))));
        // The lower girdles' point on the ridge where two pavilion mains meet.
        const double r_lower = lower_girdle_length * radius;
        lower_points.push_back(
            polar(between, r_lower,
                  girdle_bottom - main_drop * (radius - r_lower * std::cos(sixteenth))));
    }
    for (int k = 0; k < 8; ++k) {
        // The star: through the table's edge between corners k and k + 1 and
        // the star's point.
        const double phi = k * eighth;
        add(outward(polar(phi, table_corner, table), polar(phi + eighth, table_corner, table),
                    star_points[k], centre),
            FacetKind::star);
    }
    for (int k = 0; k < 8; ++k)
        add(tilted(k * eighth, crown_angle, true, crown_girdle_main[k]), FacetKind::bezel);
    for (int k = 0; k < 8; ++k) {
        // Two upper girdles under each star's point: one beside each bezel.
        const int next = (k + 1) % 8;
        add(outward(star_points[k], crown_girdle_main[k], crown_girdle_between[k], centre),
            FacetKind::upper_girdle);
        add(outward(star_points[k], crown_girdle_between[k], crown_girdle_main[next], centre),
            FacetKind::upper_girdle);
    }
    for (int k = 0; k < 8; ++k) {
        // The girdle: a vertical face under each upper girdle.
        const int next = (k + 1) % 8;
        add(outward(crown_girdle_main[k], crown_girdle_between[k], pavilion_girdle_main[k], centre),
            FacetKind::girdle);
        add(outward(crown_girdle_between[k], crown_girdle_main[next], pavilion_girdle_between[k],
                    centre),
            FacetKind::girdle);
    }
    for (int k = 0; k < 8; ++k)
        add(tilted(k * eighth, pavilion_angle, false, pavilion_girdle_main[k]),
            FacetKind::pavilion_main);
    for (int k = 0; k < 8; ++k) {
        const int next = (k + 1) % 8;
        add(outward(lower_points[k], pavilion_girdle_main[k], pavilion_girdle_between[k], centre),
            FacetKind::lower_girdle);
        add(outward(lower_points[k], pavilion_girdle_between[k], pavilion_girdle_main[next],
                    centre),
            FacetKind::lower_girdle);
    }

    // Turned over, its table facet table_clearance above the table: each
    // height y of the stone goes to top - y.
    const double top = table_top_y + table_clearance + table;
    for (Plane& p : g.planes) {
        p.normal.y = -p.normal.y;
        p.offset += p.normal.y * top;
    }
    g.table_y = top - table;
    g.crown_girdle_y = top - girdle_top;
    g.pavilion_girdle_y = top - girdle_bottom;
    g.culet_y = top - culet;
    g.spot_direction = {std::sin(spot_tilt), -std::cos(spot_tilt), 0};
    g.spot_position = Vec3{0, g.culet_y, 0} - g.spot_direction * spot_distance;
    return g;
}

SceneDescription brilliant_scene_description() {
    const BrilliantGeometry g = brilliant_geometry();
    SceneDescription scene;
    scene.name = "brilliant";

    scene.materials = {table_material(),
                       glass_material("diamond", diamond_ior, diamond_dispersion)};

    scene.meshes.push_back(table_mesh(table_half_size, 0));
    // Corners closer than a micrometre are one: at the table's corners and
    // the stars' points four or five facets meet.
    scene.meshes.push_back(
        flat_mesh(intersect_half_spaces(g.planes, 1e-6 * diameter), g.planes, "brilliant", 1));

    scene.lights = {{spot_light(g.spot_position, g.spot_direction, spot_inner_cone, spot_outer_cone,
                                spot_intensity)}};

    // Above the stone, on the side away from the spot, looking down at the
    // table under it, the stone in the middle.
    const double across = camera_distance * std::sin(camera_elevation);
    scene.camera = camera_looking_at(
        {-0.6 * across, table_top_y + camera_distance * std::cos(camera_elevation), 0.8 * across},
        {0, table_top_y, 0}, camera_yfov);
    return scene;
}
