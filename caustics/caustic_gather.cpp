// SPDX-License-Identifier: Apache-2.0
#include "caustics/caustic_gather.h"

#include <algorithm>

namespace {

// Gather points are worked in runs of this many, taken by the threads in turn.
constexpr size_t kPointsPerItem = 4096;

Vec3 load(const float in[3]) {
    return {in[0], in[1], in[2]};
}

}  // namespace

void gather_pass(CameraView* view, const PhotonMap& photons, const GatherReach& first,
                 unsigned threads, const ItemProgress& progress) {
    const int pass = ++view->passes;
    const uint64_t items = (view->points.size() + kPointsPerItem - 1) / kPointsPerItem;
    for_each_item(
        items, threads,
        [&](uint64_t item) {
            const size_t begin = item * kPointsPerItem;
            const size_t end = std::min(view->points.size(), begin + kPointsPerItem);
            for (size_t k = begin; k < end; ++k) {
                CausticPoint& point = view->points[k];
                const GatherReach reach =
                    pass == 1 ? first : GatherReach{static_cast<double>(point.radius), 0};
                const GatheredLight light =
                    gather_irradiance(photons, {load(point.position), load(point.normal)}, reach);
                point.irradiance[0] += static_cast<float>(light.irradiance.r);
                point.irradiance[1] += static_cast<float>(light.irradiance.g);
                point.irradiance[2] += static_cast<float>(light.irradiance.b);
                point.radius = static_cast<float>(next_pass_radius(light.radius, pass));
            }
        },
        progress);
}
