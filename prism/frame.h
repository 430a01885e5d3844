// SPDX-License-Identifier: Apache-2.0
// How the scene's plane maps onto the picture: one scale for both axes, the
// whole scene in view, y pointing down in pixels.
#pragma once

#include "prism/scene_geometry.h"

struct Frame {
    int width;
    int height;
    double scale;  // pixels per unit of length
    double left;   // the scene's x at the picture's left edge
    double top;    // the scene's y at the picture's top edge
};

Frame fit_frame(const SceneGeometry& scene, int width, int height);

inline Vec2 to_pixels(const Frame& frame, Vec2 p) {
    return {(p.x - frame.left) * frame.scale, (frame.top - p.y) * frame.scale};
}

// The side of the screen away from the prism, as a unit vector in the scene.
Vec2 screen_back(const SceneGeometry& scene);

// How far the spectrum strip reaches behind the screen, in pixels.
constexpr double kStripPixels = 14.0;
