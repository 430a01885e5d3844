// SPDX-License-Identifier: Apache-2.0
#include "glass/colour_matching.h"

#include <algorithm>
#include <cmath>

namespace {

// Reads the sampled table as three piecewise linear functions. A lookup finds the segment that
// holds a wavelength and blends its two end samples; the integral walks the segments and calls
// that lookup at both ends of each clipped piece. The spacing is worked out from the table's end
// wavelengths and its count, which must be at least 2.
double step_nm() {
    return (kColourMatching.last_nm - kColourMatching.first_nm) / (kColourMatching.count - 1);
}

Xyz mix(const Xyz& a, const Xyz& b, double s) {
    return {a.x + (b.x - a.x) * s, a.y + (b.y - a.y) * s, a.z + (b.z - a.z) * s};
}

}  // namespace

double sample_wavelength(int sample) {
    return kColourMatching.first_nm + step_nm() * sample;
}

Xyz sample_response(int sample) {
    return {kColourMatching.x[sample], kColourMatching.y[sample], kColourMatching.z[sample]};
}

Xyz colour_matching(double wavelength_nm) {
    const double position = (wavelength_nm - kColourMatching.first_nm) / step_nm();
    // Put as a negated range test so that a NaN wavelength gives zeros too.
    if (!(position >= 0.0 && position <= kColourMatching.count - 1)) {
        return {0.0, 0.0, 0.0};
    }
    // The last sample belongs to the segment below it.
    const int below = std::min(static_cast<int>(position), kColourMatching.count - 2);
    return mix(sample_response(below), sample_response(below + 1), position - below);
}

Xyz colour_matching_integral(double from_nm, double to_nm) {
    // The trapezoid rule over each piece is exact for a linear function.
    Xyz sum = {0.0, 0.0, 0.0};
    for (int k = 0; k + 1 < kColourMatching.count; ++k) {
        const double lo = std::max(from_nm, sample_wavelength(k));
        const double hi = std::min(to_nm, sample_wavelength(k + 1));
        // Skips segments the range misses; a reversed range therefore gives 0, not a negative
        // integral.
        if (!(hi > lo)) {
            continue;
        }
        const Xyz a = colour_matching(lo);
        const Xyz b = colour_matching(hi);
        const double half_width = (hi - lo) / 2.0;
        sum.x += (a.x + b.x) * half_width;
        sum.y += (a.y + b.y) * half_width;
        sum.z += (a.z + b.z) * half_width;
    }
    return sum;
}
