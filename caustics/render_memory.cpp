// SPDX-License-Identifier: Apache-2.0
#include "caustics/render_memory.h"

#include <algorithm>

#include "caustics/caustic_gather.h"
#include "caustics/photon_pass.h"

namespace {

uint64_t bytes_for(double count, size_t size) {
    return static_cast<uint64_t>(count * static_cast<double>(size));
}

}  // namespace

uint64_t render_peak_bytes(int width, int height, uint64_t photons, bool reference) {
    const double pixels = static_cast<double>(width) * static_cast<double>(height);
    const double points = kPointsPerPixelAllowed * pixels;
    const uint64_t film = bytes_for(pixels, 2 * sizeof(FloatRgb));
    const uint64_t tracing = film + bytes_for(points, 2 * sizeof(VisiblePoint));
    // --reference compares the two renders' caustics and their second
    // seeds', four radiances a pixel, while the two estimates are held, and
    // the difference joins two of them in a copy that grows through three.
    const int estimates = reference ? 2 : 1;
    const int radiances = reference ? 7 : 1;
    const uint64_t lit = film + bytes_for(points, sizeof(VisiblePoint)) +
                         bytes_for(points, estimates * sizeof(PointEstimate)) +
                         bytes_for(pixels, radiances * sizeof(Rgb) + 3);
    return std::max(tracing, lit) + photon_pass_peak_bytes(photons);
}

uint64_t render_largest_picture_block(int width, int height) {
    const double pixels = static_cast<double>(width) * static_cast<double>(height);
    return bytes_for(kPointsPerPixelAllowed * pixels, sizeof(VisiblePoint));
}
