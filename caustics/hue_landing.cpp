// SPDX-License-Identifier: Apache-2.0
#include "caustics/hue_landing.h"

#include <algorithm>
#include <cmath>

#include "glass/srgb.h"

namespace {

// Red and blue are the first and last of the spectral hues and serve as the axis's ends; ramp hues
// after blue are still measured along it.
constexpr int kRed = 0;
constexpr int kBlue = kSpectralHueCount - 1;

// The mean of the two renders' centroids of the hue, or the one there is.
bool mean_centroid(const HuePhotons& a, const HuePhotons& b, int hue, Vec3* mean) {
    Vec3 in_a, in_b;
    // The two centroids count equally, however much more light one render has in the hue.
    const bool has_a = hue_centroid(a, hue, &in_a), has_b = hue_centroid(b, hue, &in_b);
    *mean = has_a && has_b ? (in_a + in_b) * 0.5 : has_a ? in_a : in_b;
    return has_a || has_b;
}

// The result is signed: if red and blue land 4 m apart in both renders, red is at -2 and blue at
// 2.
double along(const SpectrumAxis& axis, const HuePhotons& hues, int hue) {
    Vec3 centroid;
    return axis.found && hue_centroid(hues, hue, &centroid)
               ? dot(centroid - axis.origin, axis.direction)
               : NAN;
}

// The root mean square distance of both renders' hued light from its
// centroid.
double spread(const HuePhotons& a, const HuePhotons& b) {
    double weight = 0.0, square = a.weighted_square + b.weighted_square;
    Vec3 sum{};
    for (int h = 0; h < kRampHueCount; ++h) {
        weight += a.weight[h] + b.weight[h];
        sum = sum + a.weighted_position[h] + b.weighted_position[h];
    }
    if (!(weight > 0.0)) {
        return 0.0;
    }
    const Vec3 centre = sum * (1.0 / weight);
    // Mean square minus squared mean: equal weights at 1 and 3 on a line give 5 - 4, a spread of
    // 1. Rounding can take the difference just below zero, hence the floor before the root.
    return std::sqrt(std::max(0.0, square / weight - dot(centre, centre)));
}

}  // namespace

void add_hue_photons(const std::vector<StoredPhoton>& photons, HuePhotons* hues) {
    for (const StoredPhoton& photon : photons) {
        const Rgb power = photon_power(photon);
        const double weight = xyz_from_linear_srgb(power).y;
        const int hue = nearest_ramp_hue(power);
        if (hue >= 0 && weight > 0.0) {
            // Sums are only added to, so passes accumulate in one HuePhotons.
            hues->weight[hue] += weight;
            const Vec3 position = photon_position(photon);
            hues->weighted_position[hue] = hues->weighted_position[hue] + position * weight;
            hues->weighted_square += weight * dot(position, position);
        }
    }
}

bool hue_centroid(const HuePhotons& hues, int hue, Vec3* centroid) {
    // Guards the division below; the centroid is left untouched.
    if (!(hues.weight[hue] > 0.0)) {
        return false;
    }
    *centroid = hues.weighted_position[hue] * (1.0 / hues.weight[hue]);
    return true;
}

HueLandings compare_hue_landings(const HuePhotons& library, const HuePhotons& reference) {
    HueLandings landings{};
    Vec3 red, blue;
    SpectrumAxis& axis = landings.axis;
    // Ends that coincide have no direction to normalize, so the length is tested first.
    axis.found = mean_centroid(library, reference, kRed, &red) &&
                 mean_centroid(library, reference, kBlue, &blue) && length(blue - red) > 0.0;
    if (axis.found) {
        axis.origin = (red + blue) * 0.5;
        axis.direction = normalize(blue - red);
    }
    // Ends 0.10 m apart with a spread of 0.04 m count as one spectrum.
    landings.one_spectrum = axis.found && length(blue - red) > spread(library, reference);
    for (int h = 0; h < kRampHueCount; ++h) {
        HueLanding& hue = landings.hues[h];
        hue.hue = kRampHues[h].name;
        hue.library_m = along(axis, library, h);
        hue.reference_m = along(axis, reference, h);
        // NaN in either render carries into the difference.
        hue.difference_m = hue.library_m - hue.reference_m;
    }
    return landings;
}
