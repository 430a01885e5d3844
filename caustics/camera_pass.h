// SPDX-License-Identifier: Apache-2.0
// The camera pass: eye rays from the scene's camera, through and off its
// glass, to the first diffuse receiver they meet, where they take the direct
// light and leave a point for the caustic photons to be gathered at, pass
// after pass.
#pragma once

#include <cstdint>
#include <vector>

#include "caustics/bvh.h"
#include "caustics/parallel_items.h"
#include "caustics/photon_map.h"
#include "caustics/scene.h"

// What the camera needs of the scene.
struct CameraScene {
    const Scene* scene;
    const Bvh* bvh;
    // Per material: the index of refraction eye rays see a glass material at
    // (its mid index); unused for a diffuse one.
    std::vector<double> glass_index;
};

struct CameraSettings {
    int width;
    int height;
    // Eye rays per pixel: this many squared, each through the centre of its
    // own square of the pixel, so that a pixel always sees the same.
    int rays_across = 2;
    unsigned threads = 1;
    ItemProgress progress;  // rows done; may be empty
};

// Glass splits an eye ray into a reflected and a refracted one, weighted by
// Fresnel's equations; a branch ends after this many glass hits, or when it
// carries less than kLeastThroughput.
constexpr int kMaxGlassHitsSeen = 12;
constexpr double kLeastThroughput = 0.002;

// A point where an eye ray met a diffuse receiver. Floats: a picture has
// millions, each gathered at again in every pass.
struct CausticPoint {
    float position[3];
    float normal[3];  // unit, towards the eye
    // What the irradiance at the point adds to its pixel's radiance: the
    // ray's share of the pixel times the glass's weights on its way times
    // the receiver's base colour over pi.
    float weight[3];
    float radius;         // of the next pass's gather
    float irradiance[3];  // summed over the passes so far
    uint32_t pixel;
};

struct CameraView {
    int width;
    int height;
    std::vector<Rgb> direct;  // per pixel, row by row: the direct light's radiance
    // Per pixel: what it sees of a dim room around the scene whose light is
    // 1 from every side and casts no shadow: a receiver's base colour where
    // the rays meet one, the room's darker walls where they leave the scene.
    // It lets the picture show the glass and the table outside the lights'
    // reach.
    std::vector<Rgb> room;
    std::vector<CausticPoint> points;  // in pixel order
    int passes;                        // photon passes gathered so far
};

CameraView trace_camera_view(const CameraScene& scene, const CameraSettings& settings);

// Gathers one pass's photons at every point of the view: the first pass with
// `first`, each later one over every point's own radius, shrunk from the
// one before (next_pass_radius), so that the passes' mean converges.
void gather_pass(CameraView* view, const PhotonMap& photons, const GatherReach& first,
                 unsigned threads, const ItemProgress& progress = {});

// Per pixel, row by row: the caustic's radiance, the mean of the passes so far.
std::vector<Rgb> caustic_radiance(const CameraView& view);

// Per pixel: the direct light's radiance and the caustic's, and the room's
// at `room_light`.
std::vector<Rgb> view_radiance(const CameraView& view, double room_light);
