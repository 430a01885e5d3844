// SPDX-License-Identifier: Apache-2.0
// The caustic photon map: the photons one pass stored, indexed by position,
// and the estimate of the caustic irradiance they give at a point of a
// diffuse receiver.
#pragma once

#include <memory>
#include <vector>

#include "caustics/stored_photon.h"
#include "caustics/vec3.h"

struct PhotonIndex;  // the photons and a k-d tree over their positions

// Built once, then only read, by any number of threads. Each photon's power
// is already its share of its light's.
struct PhotonMap {
    std::shared_ptr<const PhotonIndex> index;  // null when there is no photon
};

PhotonMap build_photon_map(std::vector<StoredPhoton> photons);

// A point of a diffuse receiver where the caustic is gathered.
struct GatherPoint {
    Vec3 position;
    Vec3 normal;  // unit, towards the side the point is seen from
};

// How far the estimate reaches: every photon within `radius`, or with
// `nearest` above 0, the nearest that many within it (the radius then shrinks
// to the farthest of them, so that the estimate follows the photons'
// density).
struct GatherReach {
    double radius;
    unsigned nearest = 0;
};

struct GatheredLight {
    Rgb irradiance;    // power per unit area arriving at the point
    double radius;     // the radius the estimate took
    unsigned photons;  // the photons that counted
};

// The irradiance the photons near the point bring, weighted by a smooth
// kernel normalised over the disc of the radius, so that a uniform density of
// photons gives its own irradiance. Only photons of the point's own surface
// count: see photon_counts.
GatheredLight gather_irradiance(const PhotonMap& map, const GatherPoint& point,
                                const GatherReach& reach);

// Whether a photon within `radius` of the point lit the point's own surface:
// it arrived from the side the point is seen from, on a surface facing the
// same way, and lies on the point's plane. Photons on the far side of a thin
// receiver, on a wall meeting it, or on another surface just above or below
// it would otherwise bleed in.
bool photon_counts(const StoredPhoton& photon, const GatherPoint& point, double radius);

// Progressive passes: the radius of the pass after pass `pass` (1 for the
// first), shrunk so that the mean of the passes' estimates converges, its
// noise and its blur falling together.
double next_pass_radius(double radius, int pass);
