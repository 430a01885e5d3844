// SPDX-License-Identifier: Apache-2.0
#include "glass/colour_difference.h"

#include <cmath>

#include "glass/angle.h"

namespace {

// c^7 / (c^7 + 25^7): near 1 for vivid colours, near 0 for greys.
double vividness(double chroma) {
    const double c7 = std::pow(chroma, 7.0);
    return c7 / (c7 + 6103515625.0);  // 25^7
}

// The hue angle in [0, 2 pi); 0 for a colour with no chroma, by the
// formula's convention.
double hue_angle(double a, double b) {
    if (a == 0.0 && b == 0.0) {
        return 0.0;
    }
    const double h = std::atan2(b, a);
    return h < 0.0 ? h + 2.0 * kPi : h;
}

}  // namespace

double delta_e00(const Lab& first, const Lab& second) {
    // a* stretched for near-neutral colours, where the eye tells hues apart
    // better than L*a*b* says.
    const double chroma_mean = (std::hypot(first.a, first.b) + std::hypot(second.a, second.b)) / 2;
    const double g = 0.5 * (1.0 - std::sqrt(vividness(chroma_mean)));
    const double a1 = (1.0 + g) * first.a, a2 = (1.0 + g) * second.a;
    const double c1 = std::hypot(a1, first.b), c2 = std::hypot(a2, second.b);
    const double h1 = hue_angle(a1, first.b), h2 = hue_angle(a2, second.b);

    // The differences. The hue's goes the short way round the circle; with
    // a neutral colour the hue means nothing, and its difference is 0.
    const double delta_l = second.l - first.l;
    const double delta_c = c2 - c1;
    const bool neutral = c1 * c2 == 0.0;
    double delta_h = neutral ? 0.0 : h2 - h1;
    if (delta_h > kPi) {
        delta_h -= 2.0 * kPi;
    } else if (delta_h < -kPi) {
        delta_h += 2.0 * kPi;
    }
    const double delta_big_h = 2.0 * std::sqrt(c1 * c2) * std::sin(delta_h / 2.0);

    // The means. The hues' too goes the short way round: two hues either
    // side of 0 average near 0, not near pi. With a neutral colour the mean
    // is the other's hue (their sum, one being 0).
    const double l_mean = (first.l + second.l) / 2.0;
    const double c_mean = (c1 + c2) / 2.0;
    double h_mean = h1 + h2;
    if (!neutral) {
        h_mean /= 2.0;
        if (std::fabs(h1 - h2) > kPi) {
            h_mean += h_mean < kPi ? kPi : -kPi;
        }
    }

    // The weights: how much of each difference the eye sees at these means.
    const double t = 1.0 - 0.17 * std::cos(h_mean - radians(30.0)) + 0.24 * std::cos(2.0 * h_mean) +
                     0.32 * std::cos(3.0 * h_mean + radians(6.0)) -
                     0.20 * std::cos(4.0 * h_mean - radians(63.0));
    const double l50 = (l_mean - 50.0) * (l_mean - 50.0);
    const double s_l = 1.0 + 0.015 * l50 / std::sqrt(20.0 + l50);
    const double s_c = 1.0 + 0.045 * c_mean;
    const double s_h = 1.0 + 0.015 * c_mean * t;
    // Blues' chroma and hue differences interact: the rotation term.
    const double blue_offset = (degrees(h_mean) - 275.0) / 25.0;
    const double delta_theta = radians(30.0) * std::exp(-blue_offset * blue_offset);
    const double r_t = -2.0 * std::sqrt(vividness(c_mean)) * std::sin(2.0 * delta_theta);

    const double dl = delta_l / s_l, dc = delta_c / s_c, dh = delta_big_h / s_h;
    return std::sqrt(dl * dl + dc * dc + dh * dh + r_t * dc * dh);
}
