// SPDX-License-Identifier: Apache-2.0
// The camera pass: the camera's rays through every pixel, followed along
// their eye paths, leaving the direct light and the room's light per pixel
// and the points the caustic photons are gathered at, pass after pass.
#pragma once

#include <cstdint>
#include <vector>

#include "caustics/camera_rays.h"
#include "caustics/eye_paths.h"
#include "caustics/parallel_items.h"

struct CameraSettings {
    int width;
    int height;
    // Eye rays per pixel for the direct light and the room: this many
    // squared, each through the centre of its own square of the pixel, so
    // that a pixel always sees the same. The caustic is gathered along the
    // one ray through the pixel's centre: its estimate is smoother than a
    // pixel.
    int rays_across = 2;
    unsigned threads = 1;
    ItemProgress progress;  // rows done; may be empty
};

// A pixel's radiance as the view keeps it, in floats.
struct FloatRgb {
    float r, g, b;
};

struct CameraView {
    int width;
    int height;
    std::vector<FloatRgb> direct;  // per pixel, row by row: the direct light's radiance
    // Per pixel: what it sees of a dim room around the scene whose light is
    // 1 from every side and casts no shadow: a receiver's base colour where
    // the rays meet one, the room's darker walls where they leave the scene.
    // It lets the picture show the glass and the table outside the lights'
    // reach.
    std::vector<FloatRgb> room;
    std::vector<VisiblePoint> points;  // in pixel order
    CameraFrame frame;                 // the camera's, for the picture
};

CameraView trace_camera_view(const RenderContext& context, const CameraSettings& settings);
