// SPDX-License-Identifier: Apache-2.0
#include "glass/cielab.h"

#include <cmath>

#include "glass/srgb.h"

namespace {

// The cube root, joined below (6/29)^3 by the tangent line through it that
// meets 4/29 at 0, so that near black L* stays finite in slope. Also defined
// for a negative ratio, which a colour outside the sRGB gamut can give.
double lab_f(double ratio) {
    constexpr double kDelta = 6.0 / 29.0;
    return ratio > kDelta * kDelta * kDelta ? std::cbrt(ratio)
                                            : ratio / (3.0 * kDelta * kDelta) + 4.0 / 29.0;
}

}  // namespace

Lab lab_from_xyz(const Xyz& colour, const Xyz& white) {
    const double fx = lab_f(colour.x / white.x);
    const double fy = lab_f(colour.y / white.y);
    const double fz = lab_f(colour.z / white.z);
    return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

Lab lab_from_linear_srgb(const Rgb& colour) {
    static const Xyz white = xyz_from_linear_srgb({1.0, 1.0, 1.0});
    return lab_from_xyz(xyz_from_linear_srgb(colour), white);
}
