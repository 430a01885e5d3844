// SPDX-License-Identifier: Apache-2.0
#include "caustics/caustic_difference.h"

#include <cmath>

#include "caustics/srgb_picture.h"
#include "glass/colour_difference.h"
#include "glass/srgb.h"

CausticDifference caustic_difference(const std::vector<Rgb>& first,
                                     const std::vector<Rgb>& second) {
    // The bright end is taken over both renders' pixels in one list, which gives them a single
    // exposure; scaling each by its own would hide a difference in brightness.
    std::vector<Rgb> both = first;
    both.insert(both.end(), second.begin(), second.end());
    const double bright = bright_luminance(both);
    CausticDifference difference{NAN, 0};
    // Negated rather than written as <= 0 so that a NaN also returns here, with a NaN mean over 0
    // pixels.
    if (!(bright > 0.0)) {
        return difference;
    }
    const double exposure = 1.0 / bright;
    double sum = 0.0;
    for (size_t k = 0; k < first.size() && k < second.size(); ++k) {
        const Rgb a = first[k] * exposure, b = second[k] * exposure;
        // Light in either render is enough, so a caustic missing from one of them still counts;
        // pixels dark in both would only dilute the mean.
        if (xyz_from_linear_srgb(a).y > kCausticLightShare ||
            xyz_from_linear_srgb(b).y > kCausticLightShare) {
            sum += delta_e00(lab_from_linear_srgb(a), lab_from_linear_srgb(b));
            ++difference.pixels;
        }
    }
    if (difference.pixels > 0) {
        difference.mean_delta_e00 = sum / static_cast<double>(difference.pixels);
    }
    return difference;
}

CausticNoise caustic_noise(const std::vector<Rgb>& first, const std::vector<Rgb>& first_again,
                           const std::vector<Rgb>& second, const std::vector<Rgb>& second_again) {
    CausticNoise noise{caustic_difference(first, first_again),
                       caustic_difference(second, second_again), NAN};
    const double a = noise.first.mean_delta_e00, b = noise.second.mean_delta_e00;
    // Differences of 3 and 4 give sqrt(25 / 2), about 3.54. A NaN in either carries through to the
    // result.
    noise.mean_delta_e00 = std::sqrt((a * a + b * b) / 2.0);
    return noise;
}
