// SPDX-License-Identifier: Apache-2.0
#include "programs/camera_picture.h"

#include <algorithm>
#include <cmath>

#include "programs/irisfan_caustics_options.h"
#include "programs/scene_run_options.h"

namespace {

// Turns a camera's width over height into a pixel size, or tests a given size against it. Both
// start from camera_aspect. Computed sides are rounded, then clamped to kSizeRange.
int in_size_range(double pixels) {
    return static_cast<int>(std::clamp(std::lround(pixels), static_cast<long>(kSizeRange.least),
                                       static_cast<long>(kSizeRange.most)));
}

}  // namespace

double camera_aspect(const Camera& camera) {
    // A negative magnification mirrors the view, and keeps its shape.
    return camera.orthographic ? std::fabs(camera.xmag / camera.ymag) : camera.aspect_ratio;
}

void picture_size_for(const Camera& camera, int* width, int* height) {
    const double aspect = camera_aspect(camera);
    *width = kDefaultWidth;
    *height = kDefaultHeight;
    // Negated so that NaN, from 0 / 0 magnifications, also keeps the defaults.
    if (!(aspect > 0.0)) {
        return;
    }
    const double tall = kDefaultWidth / aspect;
    // Aspect 0.2 gives 4800, past 4096: the picture becomes 819 x 4096.
    if (tall <= kSizeRange.most) {
        *height = in_size_range(tall);
    } else {
        *height = static_cast<int>(kSizeRange.most);
        *width = in_size_range(kSizeRange.most * aspect);
    }
}

bool shape_differs(const Camera& camera, int width, int height) {
    const double aspect = camera_aspect(camera);
    // One side within half a pixel is enough: at aspect 3, 100 x 33 is 1 off in width but 0.33 in
    // height.
    return aspect > 0.0 && std::fabs(width - height * aspect) > 0.5 &&
           std::fabs(height - width / aspect) > 0.5;
}
