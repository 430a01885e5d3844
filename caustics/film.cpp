// SPDX-License-Identifier: Apache-2.0
#include "caustics/film.h"

namespace {

Rgb doubles(const FloatRgb& c) {
    return {c.r, c.g, c.b};
}

}  // namespace

// Point k of the view pairs with entry k of the estimate, so both must come from the same view;
// view.direct sets the picture's size.
std::vector<Rgb> caustic_radiance(const CameraView& view, const CausticEstimate& caustic) {
    std::vector<Rgb> radiance(view.direct.size(), Rgb{0.0, 0.0, 0.0});
    // Before the first pass there is nothing to average, and 1 / passes would divide by zero.
    if (caustic.passes == 0) {
        return radiance;
    }
    // The estimate holds sums over the passes: 6.0 after 4 passes counts as 1.5.
    const double mean = 1.0 / caustic.passes;
    for (size_t k = 0; k < view.points.size(); ++k) {
        const VisiblePoint& point = view.points[k];
        const float* irradiance = caustic.points[k].irradiance;
        // Split eye paths can leave several points in one pixel, so their shares add up.
        Rgb& pixel = radiance[point.pixel];
        pixel.r += static_cast<double>(point.weight[0]) * irradiance[0] * mean;
        pixel.g += static_cast<double>(point.weight[1]) * irradiance[1] * mean;
        pixel.b += static_cast<double>(point.weight[2]) * irradiance[2] * mean;
    }
    return radiance;
}

void add_room_light(const CameraView& view, double room_light, std::vector<Rgb>* radiance) {
    for (size_t k = 0; k < radiance->size(); ++k) {
        (*radiance)[k] += doubles(view.room[k]) * room_light;
    }
}

std::vector<Rgb> view_radiance(const CameraView& view, const CausticEstimate& caustic,
                               double room_light) {
    // A fresh picture on each call, so the estimate can go on gathering afterwards.
    std::vector<Rgb> radiance = caustic_radiance(view, caustic);
    for (size_t k = 0; k < radiance.size(); ++k) {
        radiance[k] += doubles(view.direct[k]);
    }
    add_room_light(view, room_light, &radiance);
    return radiance;
}
