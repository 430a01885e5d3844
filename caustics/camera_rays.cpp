// SPDX-License-Identifier: Apache-2.0
#include "caustics/camera_rays.h"

#include <cmath>

#include "caustics/portable_trig.h"

CameraFrame camera_frame(const Camera& camera, int width, int height) {
    // The view's height is the camera's; its width is the picture's shape.
    // An orthographic camera's negative magnification mirrors its view.
    const double half_height = camera.orthographic ? camera.ymag : portable_tan(camera.yfov / 2.0);
    // The mirroring is carried by the sign of the half width alone; the height's sign is kept out
    // of it by the fabs below.
    const double across = camera.orthographic && camera.xmag < 0.0 ? -1.0 : 1.0;
    return {camera.position,
            camera.forward,
            normalize(cross(camera.forward, camera.up)),
            camera.up,
            across * std::fabs(half_height) * width / height,
            half_height,
            camera.orthographic};
}

Ray camera_ray(const CameraFrame& frame, double u, double v) {
    // Maps u from 0..1 to -half_width..half_width, and v the other way round, so that v = 0 is the
    // top edge at +half_height.
    const double x = (2.0 * u - 1.0) * frame.half_width, y = (1.0 - 2.0 * v) * frame.half_height;
    if (frame.orthographic) {
        return {frame.position + frame.right * x + frame.up * y, frame.forward};
    }
    return {frame.position, normalize(frame.forward + frame.right * x + frame.up * y)};
}

double pixel_breadth(const CameraFrame& frame, int height, Vec3 point) {
    // The fabs keeps the breadth positive for a negative ymag. With a half height of 0.5 and 1000
    // pixels it is 0.001 at distance 1, and in perspective 0.004 at distance 4.
    const double at_unit_distance = 2.0 * std::fabs(frame.half_height) / height;
    return frame.orthographic ? at_unit_distance
                              : at_unit_distance * length(point - frame.position);
}
