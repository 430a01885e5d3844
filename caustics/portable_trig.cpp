// SPDX-License-Identifier: Apache-2.0
#include "caustics/portable_trig.h"

#include <cmath>

namespace {

// pi / 2 in two parts: the first its leading 31 bits, so that k times it is
// exact for every k below 2^22; the second the rest, rounded.
constexpr double kHalfPiHigh = 0x1.921fb544p+0;
constexpr double kHalfPiLow = 0x1.0b4611a626331p-34;
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;

// Taylor's series about 0, for |r| <= pi / 4: ten terms past the first,
// the first one left out below 2^-70 of the result.
constexpr int kTerms = 10;
struct Series {
    double c[kTerms + 1];
};
// c[n] = (-1)^n / (2n + 1)! for the sine, (-1)^n / (2n)! for the cosine.
constexpr Series series(bool sine) {
    Series s{};
    s.c[0] = 1.0;
    for (int n = 1; n <= kTerms; ++n) {
        const double k = 2.0 * n;
        s.c[n] = -s.c[n - 1] / (sine ? k * (k + 1.0) : (k - 1.0) * k);
    }
    return s;
}
constexpr Series kSine = series(true);
constexpr Series kCosine = series(false);

// Sums c[n] r^(2n) for n from 1, smallest first.
double tail(const Series& s, double r2) {
    double sum = 0.0;
    for (int n = kTerms; n >= 1; --n) {
        sum = (sum + s.c[n]) * r2;
    }
    return sum;
}

double sin_near_zero(double r) {
    return r + r * tail(kSine, r * r);
}

double cos_near_zero(double r) {
    return 1.0 + tail(kCosine, r * r);
}

// The integer nearest y, a tie to the even one, as nearbyint gives it in the
// default rounding, without a call: added to 2^52 of its own sign, y is
// rounded to a whole number by the addition itself (the doubles there are
// one apart), and the subtraction is exact. From 2^52 on every double is
// whole already. The sign is y's, as nearbyint keeps it for -0.3 or -0.
double nearest_integer(double y) {
    if (!(std::fabs(y) < 0x1p52)) {
        return y;
    }
    const double whole = std::copysign(0x1p52, y);
    return std::copysign((y + whole) - whole, y);
}

// x = k pi / 2 + r, |r| about pi / 4 at most; returns r, and k mod 4.
double reduce(double x, int* quadrant) {
    const double k = nearest_integer(x * kTwoOverPi);
    *quadrant = static_cast<int>(static_cast<long long>(k) & 3);
    return (x - k * kHalfPiHigh) - k * kHalfPiLow;
}

}  // namespace

double portable_sin(double x) {
    int quadrant;
    const double r = reduce(x, &quadrant);
    switch (quadrant) {
        case 0:
            return sin_near_zero(r);
        case 1:
            return cos_near_zero(r);
        case 2:
            return -sin_near_zero(r);
        default:
            return -cos_near_zero(r);
    }
}

double portable_cos(double x) {
    int quadrant;
    const double r = reduce(x, &quadrant);
    switch (quadrant) {
        case 0:
            return cos_near_zero(r);
        case 1:
            return -sin_near_zero(r);
        case 2:
            return -cos_near_zero(r);
        default:
            return sin_near_zero(r);
    }
}

SineCosine portable_sin_cos(double x) {
    int quadrant;
    const double r = reduce(x, &quadrant);
    const double s = sin_near_zero(r);
    const double c = cos_near_zero(r);
    switch (quadrant) {
        case 0:
            return {s, c};
        case 1:
            return {c, -s};
        case 2:
            return {-s, -c};
        default:
            return {-c, s};
    }
}

double portable_tan(double x) {
    return portable_sin(x) / portable_cos(x);
}
