// SPDX-License-Identifier: Apache-2.0
// Points and directions in the plane of the scene, in double precision. The
// host's Vector records (z = 0) are converted at the seam, in scene_host.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>

struct Vec2 {
    double x;
    double y;
};

inline Vec2 operator+(Vec2 a, Vec2 b) {
    return {a.x + b.x, a.y + b.y};
}
inline Vec2 operator-(Vec2 a, Vec2 b) {
    return {a.x - b.x, a.y - b.y};
}
inline Vec2 operator-(Vec2 a) {
    return {-a.x, -a.y};
}
inline Vec2 operator*(Vec2 a, double s) {
    return {a.x * s, a.y * s};
}
inline double dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
// The z component of the cross product: positive when b lies counter-clockwise of a.
inline double cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}
inline double length(Vec2 a) {
    return std::sqrt(dot(a, a));
}
inline Vec2 normalised(Vec2 a) {
    return a * (1.0 / length(a));
}
// Turns a counter-clockwise by `radians`.
inline Vec2 rotated(Vec2 a, double radians) {
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    return {a.x * c - a.y * s, a.x * s + a.y * c};
}

// The smallest upright box around some points.
struct Bounds {
    Vec2 lo;
    Vec2 hi;
};

inline Bounds bounds_of(const Vec2* points, size_t count) {
    Bounds box = {{INFINITY, INFINITY}, {-INFINITY, -INFINITY}};
    for (size_t k = 0; k < count; ++k) {
        box.lo = {std::min(box.lo.x, points[k].x), std::min(box.lo.y, points[k].y)};
        box.hi = {std::max(box.hi.x, points[k].x), std::max(box.hi.y, points[k].y)};
    }
    return box;
}
