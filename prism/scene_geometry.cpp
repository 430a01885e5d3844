// SPDX-License-Identifier: Apache-2.0
#include "prism/scene_geometry.h"

#include <algorithm>
#include <cmath>

#include "glass/angle.h"
#include "glass/snell.h"

namespace {

constexpr double kBeamWidth = 0.04;      // narrow, so that the colours part on the way
constexpr double kSourceDistance = 0.9;  // from the beam's start to the entry face
constexpr double kScreenDistance = 3.0;  // from the exit point to the screen
constexpr double kMinScreenHalf = 0.25;

// Where the ray origin + s direction meets the segment a-b, as s along the ray
// and u along the segment. False when they are parallel.
bool ray_meets_segment(Vec2 origin, Vec2 direction, Vec2 a, Vec2 b, double* s, double* u) {
    const Vec2 edge = b - a;
    const double denominator = cross(direction, edge);
    if (denominator == 0.0) {
        return false;
    }
    *s = cross(a - origin, edge) / denominator;
    *u = cross(a - origin, direction) / denominator;
    return true;
}

// The path of one ray of a single index through the glass, by the same law
// as the host's, for placing the screen. False unless it leaves after exactly
// two refractions.
bool ideal_exit(const SceneGeometry& scene, double n, Vec2* exit_point, Vec2* exit_direction) {
    GlassHit entry;
    const Vec2 start = scene.beam_centre;
    if (!next_glass_hit(scene, start, scene.beam_direction, kNoFace, &entry)) {
        return false;
    }
    Vec2 inside;
    if (!refract_direction(scene.beam_direction, scene.faces[entry.face].outward, 1.0 / n,
                           &inside)) {
        return false;
    }
    GlassHit exit;
    if (!next_glass_hit(scene, entry.point, inside, entry.face, &exit)) {
        return false;
    }
    *exit_point = exit.point;
    return refract_direction(inside, -scene.faces[exit.face].outward, n, exit_direction);
}

}  // namespace

SceneGeometry make_scene_geometry(double apex, double incidence, double index_lo, double index_hi) {
    SceneGeometry scene{};
    scene.apex = apex;
    scene.incidence = incidence;
    const double half = apex / 2.0;
    const Vec2 apex_point = {0.0, std::cos(half)};
    const Vec2 base_left = {-std::sin(half), 0.0};
    const Vec2 base_right = {std::sin(half), 0.0};
    scene.faces[kEntryFace] = {base_left, apex_point, {-std::cos(half), std::sin(half)}};
    scene.faces[kExitFace] = {apex_point, base_right, {std::cos(half), std::sin(half)}};
    scene.faces[kBaseFace] = {base_right, base_left, {0.0, -1.0}};

    scene.beam_direction = rotated(-scene.faces[kEntryFace].outward, incidence);
    scene.beam_across = rotated(scene.beam_direction, kPi / 2.0);
    scene.beam_width = kBeamWidth;
    const Vec2 entry_middle = (base_left + apex_point) * 0.5;
    scene.beam_centre = entry_middle - scene.beam_direction * kSourceDistance;

    // A screen square to the ray of the middle index, when that ray gets
    // through; else an upright screen to the right, which catches what it can.
    Vec2 exit_point;
    Vec2 exit_direction;
    const double mid = (index_lo + index_hi) / 2.0;
    if (!ideal_exit(scene, mid, &exit_point, &exit_direction)) {
        scene.screen_a = {kScreenDistance, 1.5};
        scene.screen_b = {kScreenDistance, -1.5};
        return scene;
    }
    const Vec2 centre = exit_point + exit_direction * kScreenDistance;
    const Vec2 along = rotated(exit_direction, -kPi / 2.0);
    double half_length = kMinScreenHalf;
    for (double n : {index_lo, index_hi}) {
        Vec2 point;
        Vec2 direction;
        double s;
        double u;
        if (ideal_exit(scene, n, &point, &direction) &&
            ray_meets_segment(point, direction, centre, centre + along, &s, &u) && s > 0.0) {
            half_length = std::max(half_length, 1.5 * std::fabs(u) + 4.0 * kBeamWidth);
        }
    }
    scene.screen_a = centre - along * half_length;
    scene.screen_b = centre + along * half_length;
    return scene;
}

bool next_glass_hit(const SceneGeometry& scene, Vec2 origin, Vec2 direction, int from_face,
                    GlassHit* hit) {
    double nearest = INFINITY;
    for (int f = 0; f < kFaceCount; ++f) {
        if (f == from_face) {
            continue;
        }
        double s;
        double u;
        const Face& face = scene.faces[f];
        if (ray_meets_segment(origin, direction, face.a, face.b, &s, &u) && s > 0.0 &&
            s < nearest && u >= 0.0 && u <= 1.0) {
            nearest = s;
            hit->face = f;
            hit->point = origin + direction * s;
        }
    }
    return nearest != INFINITY;
}

bool screen_hit(const SceneGeometry& scene, Vec2 origin, Vec2 direction, Vec2* point,
                double* along) {
    double s;
    double u;
    if (!ray_meets_segment(origin, direction, scene.screen_a, scene.screen_b, &s, &u) ||
        !(s > 0.0) || !(u >= 0.0 && u < 1.0)) {
        return false;
    }
    *point = origin + direction * s;
    *along = u;
    return true;
}
