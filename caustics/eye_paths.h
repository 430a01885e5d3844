// SPDX-License-Identifier: Apache-2.0
// Eye paths: a camera ray followed through and off the glass, split at each
// glass face by Fresnel's equations, to the diffuse receivers its branches
// meet, where they take the direct light and leave a point for the caustic
// photons to be gathered at.
#pragma once

#include <cstdint>
#include <vector>

#include "caustics/render_context.h"

// Glass splits an eye ray into a reflected and a refracted one, weighted by
// Fresnel's equations; a branch ends after this many glass hits, or when it
// carries less than kLeastThroughput.
constexpr int kMaxGlassHitsSeen = 12;
constexpr double kLeastThroughput = 0.002;

// A point where an eye ray met a diffuse receiver, where the caustic is
// gathered pass after pass: 32 bytes, as a picture has millions.
struct VisiblePoint {
    float position[3];
    int16_t normal[2];  // unit, towards the eye; octahedral, as a stored photon's
    // What the irradiance at the point adds to its pixel's radiance: the
    // glass's weights on the ray's way times the receiver's base colour over
    // pi.
    float weight[3];
    uint32_t pixel;
};
static_assert(sizeof(VisiblePoint) == 32, "a visible point takes 32 bytes");

Vec3 point_position(const VisiblePoint& point);
Vec3 point_normal(const VisiblePoint& point);

// What a pixel's eye paths saw, summed over its rays.
struct EyeSight {
    Rgb direct{0.0, 0.0, 0.0};  // the direct light's radiance
    // What a dim room around the scene would show, whose light is 1 from
    // every side and casts no shadow.
    Rgb room{0.0, 0.0, 0.0};
};

// Follows one ray of `throughput` (its share of the pixel) into the scene,
// adding what it sees to `sight` when given, and a point for each receiver
// it meets to `points` when given.
void follow_eye_path(const RenderContext& context, const Ray& ray, const Rgb& throughput,
                     uint32_t pixel, EyeSight* sight, std::vector<VisiblePoint>* points);
