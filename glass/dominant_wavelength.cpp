// SPDX-License-Identifier: Apache-2.0
#include "glass/dominant_wavelength.h"

#include <cmath>

namespace {

// Where a point of XYZ lies from the line through white along (dx, dy) in
// the chromaticity plane, times its X + Y + Z: the sign tells the side. It is
// linear in XYZ, so along a segment of the table, where the functions are
// linear, it is linear too and its zero is found exactly.
double side(const Xyz& p, double dx, double dy) {
    const double sum = p.x + p.y + p.z;
    return (p.x - kWhiteX * sum) * dy - (p.y - kWhiteY * sum) * dx;
}

}  // namespace

bool dominant_wavelength(const Xyz& colour, double* wavelength_nm) {
    const double sum = colour.x + colour.y + colour.z;
    const double dx = colour.x / sum - kWhiteX;
    const double dy = colour.y / sum - kWhiteY;
    if (!(sum > 0.0) || !(std::hypot(dx, dy) > 1e-12)) {
        return false;
    }
    // Chromaticity is a central projection of XYZ, which keeps straight lines
    // straight: each segment of the table is a straight piece of the locus.
    // The locus folds on itself a little at its ends, so a line may cross it
    // more than once there; the crossing nearest white is the one it meets.
    bool found = false;
    double nearest = INFINITY;
    for (int k = 0; k + 1 < kColourMatching.count; ++k) {
        const Xyz a = sample_response(k);
        const Xyz b = sample_response(k + 1);
        const double side_a = side(a, dx, dy);
        const double side_b = side(b, dx, dy);
        if ((side_a > 0.0 && side_b > 0.0) || (side_a < 0.0 && side_b < 0.0) || side_a == side_b) {
            continue;
        }
        const double s = side_a / (side_a - side_b);
        const Xyz p = {a.x + (b.x - a.x) * s, a.y + (b.y - a.y) * s, a.z + (b.z - a.z) * s};
        const double p_sum = p.x + p.y + p.z;
        // How far along the colour's direction from white: the far side of
        // white is the complementary wavelength, not the dominant one.
        const double along = (p.x / p_sum - kWhiteX) * dx + (p.y / p_sum - kWhiteY) * dy;
        if (along > 0.0 && along < nearest) {
            nearest = along;
            *wavelength_nm =
                sample_wavelength(k) + (sample_wavelength(k + 1) - sample_wavelength(k)) * s;
            found = true;
        }
    }
    return found;
}
