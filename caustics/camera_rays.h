// SPDX-License-Identifier: Apache-2.0
// The camera's rays: from its position through a point of the picture.
#pragma once

#include "caustics/bvh.h"
#include "caustics/scene.h"

// The camera's frame for a picture of a given shape.
struct CameraFrame {
    Vec3 position;
    Vec3 forward;
    Vec3 right;
    Vec3 up;
    // Of the picture at unit distance; orthographic: of the view, negative
    // where the camera's magnification mirrors it.
    double half_width;
    double half_height;
    bool orthographic;  // parallel rays, from the view's plane
};

CameraFrame camera_frame(const Camera& camera, int width, int height);

// The ray through (u, v) of the picture, each from 0 at its left or top edge
// to 1 at its right or bottom one.
Ray camera_ray(const CameraFrame& frame, double u, double v);

// How wide a pixel of a picture `height` pixels tall is at `point`, seen
// straight on.
double pixel_breadth(const CameraFrame& frame, int height, Vec3 point);
