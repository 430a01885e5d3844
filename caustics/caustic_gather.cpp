// SPDX-License-Identifier: Apache-2.0
#include "caustics/caustic_gather.h"

#include <algorithm>
#include <cmath>

namespace {

// Gather points are worked in runs of this many, taken by the threads in turn.
constexpr size_t kPointsPerItem = 4096;

// Of each pass's photons, this share is kept in effect: the radius shrinks
// slowly enough for the noise to fall pass by pass, and the bias with it.
// Measured on the prism's caustic against a render of 16 times the passes
// of 15 625 photons, 9/10 gave 4.78 % at 16 passes and 3.54 % at 32, where
// 2/3 (the share that minimises the error as the passes go to infinity)
// gave 6.90 % and 5.50 %, and 1.1.0's schedule 5.71 % and 4.48 %.
constexpr double kKeptShare = 0.9;

// The first pass's radius, in pixels as the camera sees them at the point's
// distance (at most the largest radius, or one pixel where that is smaller):
// the same radius for any count of photons makes a pass of more photons less
// noisy, not sharper, and a small picture no noisier than its pixels.
constexpr double kPixelsAcross = 9.0;
// Where fewer photons than this lie within that radius in the first pass,
// the radius grows to hold this many.
constexpr unsigned kLeastPhotons = 64;

}  // namespace

CausticEstimate start_caustic_estimate(const CameraView& view, double largest_radius) {
    CausticEstimate estimate{std::vector<PointEstimate>(view.points.size()), 0, largest_radius};
    for (size_t k = 0; k < view.points.size(); ++k) {
        const double seen = pixel_breadth(view.frame, view.height, point_position(view.points[k]));
        estimate.points[k] = {
            static_cast<float>(std::min(kPixelsAcross * seen, std::max(largest_radius, seen))),
            0.0f,
            {}};
    }
    return estimate;
}

void keep_pass(PointEstimate* point, const GatheredLight& found) {
    point->irradiance[0] += static_cast<float>(found.irradiance.r);
    point->irradiance[1] += static_cast<float>(found.irradiance.g);
    point->irradiance[2] += static_cast<float>(found.irradiance.b);
    if (found.photons == 0) {
        return;
    }
    const double had = point->photons;
    const double kept = had + kKeptShare * found.photons;
    point->radius = static_cast<float>(point->radius * std::sqrt(kept / (had + found.photons)));
    point->photons = static_cast<float>(kept);
}

void gather_pass(const CameraView& view, const PhotonMap& photons, unsigned threads,
                 CausticEstimate* estimate, const ItemProgress& progress) {
    const bool first = ++estimate->passes == 1;
    const uint64_t items = (view.points.size() + kPointsPerItem - 1) / kPointsPerItem;
    for_each_item(
        items, threads,
        [&](uint64_t item) {
            const size_t begin = item * kPointsPerItem;
            const size_t end = std::min(view.points.size(), begin + kPointsPerItem);
            for (size_t k = begin; k < end; ++k) {
                const GatherPoint point{point_position(view.points[k]),
                                        point_normal(view.points[k])};
                PointEstimate* kept = &estimate->points[k];
                GatheredLight found = gather_irradiance(photons, point, kept->radius);
                if (first && found.photons < kLeastPhotons &&
                    kept->radius < estimate->largest_radius) {
                    const double wider = nearest_photons_radius(
                        photons, point.position, kLeastPhotons, estimate->largest_radius);
                    if (wider > kept->radius) {
                        kept->radius = static_cast<float>(wider);
                        found = gather_irradiance(photons, point, kept->radius);
                    }
                }
                keep_pass(kept, found);
            }
        },
        progress);
}
