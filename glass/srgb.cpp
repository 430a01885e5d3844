// SPDX-License-Identifier: Apache-2.0
#include "glass/srgb.h"

#include <algorithm>
#include <cmath>

namespace {

using Matrix = double[3][3];

// XYZ to linear sRGB, as the sRGB standard publishes it.
constexpr Matrix kXyzToSrgb = {
    {3.2406, -1.5372, -0.4986},
    {-0.9689, 1.8758, 0.0415},
    {0.0557, -0.2040, 1.0570},
};

struct Inverse {
    Matrix m;
};

// The way back is the inverse of that matrix, not the four-digit matrix the
// standard also prints, so that a colour goes there and back unchanged.
Inverse inverse(const Matrix& a) {
    const double det = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
                       a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
                       a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
    Inverse result{};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            // The cofactor of a[j][i], by the cyclic rows and columns after it.
            const int r0 = (j + 1) % 3, r1 = (j + 2) % 3, c0 = (i + 1) % 3, c1 = (i + 2) % 3;
            result.m[i][j] = (a[r0][c0] * a[r1][c1] - a[r0][c1] * a[r1][c0]) / det;
        }
    }
    return result;
}

}  // namespace

Rgb linear_srgb_from_xyz(const Xyz& c) {
    const Matrix& m = kXyzToSrgb;
    return {m[0][0] * c.x + m[0][1] * c.y + m[0][2] * c.z,
            m[1][0] * c.x + m[1][1] * c.y + m[1][2] * c.z,
            m[2][0] * c.x + m[2][1] * c.y + m[2][2] * c.z};
}

Xyz xyz_from_linear_srgb(const Rgb& c) {
    static const Inverse back = inverse(kXyzToSrgb);
    const Matrix& m = back.m;
    return {m[0][0] * c.r + m[0][1] * c.g + m[0][2] * c.b,
            m[1][0] * c.r + m[1][1] * c.g + m[1][2] * c.b,
            m[2][0] * c.r + m[2][1] * c.g + m[2][2] * c.b};
}

double srgb_encode(double linear) {
    linear = std::clamp(linear, 0.0, 1.0);
    return linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1.0 / 2.4) - 0.055;
}
