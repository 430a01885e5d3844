// SPDX-License-Identifier: Apache-2.0
// The gather over passes, as progressive photon mapping does it: each
// visible point keeps its own photon statistics across the passes (a radius
// that shrinks as its photons add up, their count and the irradiance summed
// so far), and each pass's photons are gathered within every point's radius.
// A pass of more photons gives a less noisy estimate; more passes shrink the
// radii, so that noise and blur both fall.
#pragma once

#include <vector>

#include "caustics/camera_pass.h"
#include "caustics/photon_map.h"

// A point's statistics, 20 bytes.
struct PointEstimate {
    float radius;         // of the next pass's gather
    float photons;        // the photons it has kept, in effect, over the passes so far
    float irradiance[3];  // summed over the passes so far, each pass's over its radius
};

// The caustic at every point of a view, index by index.
struct CausticEstimate {
    std::vector<PointEstimate> points;
    int passes;
    double largest_radius;  // of the first pass
};

// Every point of the view before the first pass, its radius a few pixels'
// breadth where the point lies, at most `largest_radius` (or one pixel's
// breadth, where that is more). In the first pass
// a point that finds too few photons within it widens it to hold them, up to
// `largest_radius`, so that a sparse caustic is not left noisy.
CausticEstimate start_caustic_estimate(const CameraView& view, double largest_radius);

// After a pass that found `found` photons within the point's radius: its
// statistics updated as progressive photon mapping does, keeping 9/10 of the
// new photons, the radius shrunk to hold what is kept.
void keep_pass(PointEstimate* point, const GatheredLight& found);

// Gathers one pass's photons at every point of the view.
void gather_pass(const CameraView& view, const PhotonMap& photons, unsigned threads,
                 CausticEstimate* estimate, const ItemProgress& progress = {});
