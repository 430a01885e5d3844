// SPDX-License-Identifier: Apache-2.0
#include "caustics/portable_exp.h"

#include <cstdint>
#include <cstring>

#include "caustics/power_of_two.h"

namespace {

// ln 2 in two parts, the first with its low bits clear, so that k ln 2 is
// exact in it for every k here.
constexpr double kLn2High = 6.93147180369123816490e-01;
constexpr double kLn2Low = 1.90821492927058770002e-10;
constexpr double kOverLn2 = 1.44269504088896338700e+00;
// Adding and taking away 1.5 * 2^52 rounds to a whole number, by the
// arithmetic's own rounding to nearest.
constexpr double kRoundingShift = 6755399441055744.0;

}  // namespace

double portable_exp(double x) {
    if (!(x > -745.0)) {
        return 0.0;
    }
    if (x > 709.0) {
        x = 709.0;  // the largest whose e^x is a double: no caller goes near
    }
    // e^x = 2^k e^r, with |r| at most ln 2 / 2.
    const double k = (x * kOverLn2 + kRoundingShift) - kRoundingShift;
    const double r = (x - k * kLn2High) - k * kLn2Low;
    // e^r's series to r^17/17!, under 1e-19 of e^r, summed from the small end.
    double series = 1.0;
    for (int n = 17; n >= 1; --n) {
        series = 1.0 + r * series / n;
    }
    const int whole = static_cast<int>(k);
    // Below 2^-1022 in two steps, so that each factor is a normal double.
    return whole < -1000 ? series * power_of_two(whole + 1000) * power_of_two(-1000)
                         : series * power_of_two(whole);
}

double portable_log(double x) {
    // x = m 2^e with m from sqrt(1/2) to sqrt(2), by the bits (x normal).
    int e = 0;
    if (x < 0x1p-1000) {
        x *= 0x1p+100;
        e = -100;
    }
    uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    e += static_cast<int>(bits >> 52) - 1023;
    bits = (bits & ((uint64_t{1} << 52) - 1)) | (uint64_t{1023} << 52);
    double m;
    std::memcpy(&m, &bits, sizeof m);
    if (m > 1.4142135623730951) {
        m *= 0.5;
        ++e;
    }
    // ln m = 2 atanh(s) with s = (m - 1) / (m + 1), at most 0.172: its odd
    // series to s^29, under 1e-22 of it, summed from the small end.
    const double s = (m - 1.0) / (m + 1.0);
    const double s2 = s * s;
    double series = 0.0;
    for (int n = 29; n >= 1; n -= 2) {
        series = 1.0 / n + s2 * series;
    }
    return e * kLn2High + (e * kLn2Low + 2.0 * s * series);
}
