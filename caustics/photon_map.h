// SPDX-License-Identifier: Apache-2.0
// The caustic photon map: the photons one pass stored, indexed by position,
// and the estimate of the caustic irradiance they give at a point of a
// diffuse receiver.
#pragma once

#include <cstdint>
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
// The memory the map of `photons` photons takes, in bytes: their records and
// the tree over them, at most 32 bytes a photon (31.3 measured in the
// brilliant, 30.9 in the prism and the sphere).
uint64_t photon_map_bytes(uint64_t photons);

// A point of a diffuse receiver where the caustic is gathered.
struct GatherPoint {
    Vec3 position;
    Vec3 normal;  // unit, towards the side the point is seen from
};

struct GatheredLight {
    Rgb irradiance;    // power per unit area arriving at the point
    unsigned photons;  // the photons that counted
};

// The irradiance the photons within `radius` of the point bring, weighted by
// a smooth kernel normalised over the disc, so that a uniform density of
// photons gives its own irradiance. Only photons of the point's own surface
// count: see photon_counts. Summed in the photon tree's order, so that a
// point's estimate is the same whichever thread makes it, and allocating
// nothing, so that threads share no allocator.
GatheredLight gather_irradiance(const PhotonMap& map, const GatherPoint& point, double radius);

// The distance from the point of its `k`-th nearest photon, of any surface,
// if it is under `reach`; else `reach`.
double nearest_photons_radius(const PhotonMap& map, Vec3 point, unsigned k, double reach);

// Whether a photon within `radius` of the point lit the point's own surface:
// it arrived from the side the point is seen from, on a surface facing the
// same way, and lies on the point's plane. Photons on the far side of a thin
// receiver, on a wall meeting it, or on another surface just above or below
// it would otherwise bleed in.
bool photon_counts(const StoredPhoton& photon, const GatherPoint& point, double radius);
