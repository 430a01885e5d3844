// SPDX-License-Identifier: Apache-2.0
#include "caustics/camera_rays.h"

#include "caustics/portable_trig.h"

CameraFrame camera_frame(const Camera& camera, int width, int height) {
    const double half_height = portable_tan(camera.yfov / 2.0);
    return {camera.position,
            camera.forward,
            normalize(cross(camera.forward, camera.up)),
            camera.up,
            half_height * width / height,
            half_height};
}

Ray camera_ray(const CameraFrame& frame, double u, double v) {
    return {frame.position,
            normalize(frame.forward + frame.right * ((2.0 * u - 1.0) * frame.half_width) +
                      frame.up * ((1.0 - 2.0 * v) * frame.half_height))};
}
