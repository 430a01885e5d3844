// SPDX-License-Identifier: Apache-2.0
#include "glass/ramp_hues.h"

#include <cmath>

#include "glass/angle.h"
#include "glass/dominant_wavelength.h"
#include "glass/srgb.h"

namespace {

struct Chromaticity {
    double x, y;
};

// False where X + Y + Z is not above 0.
bool chromaticity(const Rgb& colour, Chromaticity* xy) {
    const Xyz c = xyz_from_linear_srgb(colour);
    const double sum = c.x + c.y + c.z;
    *xy = {c.x / sum, c.y / sum};
    return sum > 0.0;
}

// The colour's direction in the chromaticity plane from the space's own
// white, linear sRGB (1, 1, 1), so that every grey has none; in radians.
// False where it has none.
bool hue_direction(const Rgb& colour, double* angle) {
    static const Chromaticity white = [] {
        Chromaticity xy;
        chromaticity({1.0, 1.0, 1.0}, &xy);
        return xy;
    }();
    Chromaticity xy;
    if (!chromaticity(colour, &xy)) {
        return false;
    }
    const double dx = xy.x - white.x, dy = xy.y - white.y;
    if (!(std::hypot(dx, dy) > 1e-9)) {
        return false;
    }
    *angle = std::atan2(dy, dx);
    return true;
}

}  // namespace

bool ramp_wavelength(const RampHue& hue, double* wavelength_nm) {
    return dominant_wavelength(xyz_from_linear_srgb(hue.colour), wavelength_nm);
}

int nearest_ramp_hue(const Rgb& colour) {
    static const struct Directions {
        double angle[kRampHueCount];
        Directions() {
            for (int h = 0; h < kRampHueCount; ++h) {
                hue_direction(kRampHues[h].colour, &angle[h]);
            }
        }
    } hues;
    double angle;
    if (!hue_direction(colour, &angle)) {
        return -1;
    }
    int nearest = -1;
    double least = INFINITY;
    for (int h = 0; h < kRampHueCount; ++h) {
        const double apart = std::fabs(std::remainder(angle - hues.angle[h], 2.0 * kPi));
        if (apart < least) {
            least = apart;
            nearest = h;
        }
    }
    return nearest;
}
