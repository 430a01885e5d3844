// SPDX-License-Identifier: Apache-2.0
// The gather over passes: each pass's photons gathered at every point of the
// camera's view, the points' sums carried from pass to pass.
#pragma once

#include "caustics/camera_pass.h"
#include "caustics/photon_map.h"

// Gathers one pass's photons at every point of the view: the first pass with
// `first`, each later one over every point's own radius, shrunk from the
// one before (next_pass_radius), so that the passes' mean converges.
void gather_pass(CameraView* view, const PhotonMap& photons, const GatherReach& first,
                 unsigned threads, const ItemProgress& progress = {});
