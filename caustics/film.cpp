// SPDX-License-Identifier: Apache-2.0
#include "caustics/film.h"

std::vector<Rgb> caustic_radiance(const CameraView& view) {
    std::vector<Rgb> radiance(view.direct.size(), Rgb{0.0, 0.0, 0.0});
    if (view.passes == 0) {
        return radiance;
    }
    const double mean = 1.0 / view.passes;
    for (const CausticPoint& point : view.points) {
        Rgb& pixel = radiance[point.pixel];
        pixel.r += static_cast<double>(point.weight[0]) * point.irradiance[0] * mean;
        pixel.g += static_cast<double>(point.weight[1]) * point.irradiance[1] * mean;
        pixel.b += static_cast<double>(point.weight[2]) * point.irradiance[2] * mean;
    }
    return radiance;
}

std::vector<Rgb> view_radiance(const CameraView& view, double room_light) {
    std::vector<Rgb> radiance = caustic_radiance(view);
    for (size_t k = 0; k < radiance.size(); ++k) {
        radiance[k] += view.direct[k];
        radiance[k] += view.room[k] * room_light;
    }
    return radiance;
}
