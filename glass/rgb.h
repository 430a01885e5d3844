// SPDX-License-Identifier: Apache-2.0
// A linear colour, or a power or irradiance per channel: red, green and blue.
// Products are channel by channel.
#pragma once

#include <algorithm>

struct Rgb {
    double r;
    double g;
    double b;
};

inline Rgb operator+(Rgb a, Rgb b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b};
}
inline Rgb& operator+=(Rgb& sum, Rgb c) {
    sum.r += c.r;
    sum.g += c.g;
    sum.b += c.b;
    return sum;
}
inline Rgb operator*(Rgb a, Rgb b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b};
}
inline Rgb operator*(Rgb c, double s) {
    return {c.r * s, c.g * s, c.b * s};
}
inline Rgb operator*(double s, Rgb c) {
    return c * s;
}
inline double largest(Rgb c) {
    return std::max(c.r, std::max(c.g, c.b));
}
