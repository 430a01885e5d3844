// SPDX-License-Identifier: Apache-2.0
// The tests' own tracing of one ray through a cross-section of a scene (the
// x-z plane), by Snell's law in its angle form and the law of reflection: the
// figures the photon pass is held to, worked out apart from the host's
// vector form.
#pragma once

#include <cmath>

#include "glass/angle.h"

// A point and an angle from +x towards +z.
struct Ray2 {
    double x, z, angle;
};

// Where the ray meets the line through p and q, as a distance along it.
inline double meet(const Ray2& ray, const double p[2], const double q[2]) {
    const double dx = std::cos(ray.angle), dz = std::sin(ray.angle);
    const double ex = q[0] - p[0], ez = q[1] - p[1];
    return ((p[0] - ray.x) * ez - (p[1] - ray.z) * ex) / (dx * ez - dz * ex);
}

// The normal of the line p-q on the side the ray goes to.
inline double normal_ahead(const Ray2& ray, const double p[2], const double q[2]) {
    const double normal = std::atan2(q[1] - p[1], q[0] - p[0]) - kPi / 2;
    return std::cos(ray.angle - normal) < 0 ? normal + kPi : normal;
}

// Snell's law, n1 sin(theta1) = n2 sin(theta2), where the ray meets the line
// p-q, the angles taken from the normal on the side the ray goes to.
inline Ray2 refract_at(const Ray2& ray, const double p[2], const double q[2], double n1,
                       double n2) {
    const double s = meet(ray, p, q);
    const double normal = normal_ahead(ray, p, q);
    const double theta1 = std::remainder(ray.angle - normal, 2 * kPi);
    const double theta2 = std::asin(n1 / n2 * std::sin(theta1));
    return {ray.x + s * std::cos(ray.angle), ray.z + s * std::sin(ray.angle), normal + theta2};
}

// The angle of reflection equals the angle of incidence, where the ray meets
// the line p-q.
inline Ray2 reflect_at(const Ray2& ray, const double p[2], const double q[2]) {
    const double s = meet(ray, p, q);
    const double along = std::atan2(q[1] - p[1], q[0] - p[0]);
    return {ray.x + s * std::cos(ray.angle), ray.z + s * std::sin(ray.angle),
            2 * along - ray.angle};
}

// Where the ray meets the table, z = 0.
inline double landing_on_table(const Ray2& ray) {
    return ray.x - ray.z / std::tan(ray.angle);
}
