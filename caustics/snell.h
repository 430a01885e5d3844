// SPDX-License-Identifier: Apache-2.0
// Refraction of a direction at a surface in 3-D, by Snell's law in vector form.
#pragma once

#include <cmath>

#include "caustics/vec3.h"

// `incoming` is a unit direction, `normal` the unit normal on the side it
// comes from (dot(incoming, normal) < 0), `eta` the index of the side it comes
// from over the index of the side it goes to. Returns true with the refracted
// unit direction; on total internal reflection returns false with the mirror
// direction, as the light really goes.
inline bool refract_direction(Vec3 incoming, Vec3 normal, double eta, Vec3* out) {
    const double cos_i = -dot(normal, incoming);
    const double sin2_t = eta * eta * (1.0 - cos_i * cos_i);
    if (sin2_t > 1.0) {
        *out = incoming + normal * (2.0 * cos_i);
        return false;
    }
    const double cos_t = std::sqrt(1.0 - sin2_t);
    *out = incoming * eta + normal * (eta * cos_i - cos_t);
    return true;
}

// The normal at a surface turned to the side the direction comes from.
inline Vec3 facing(Vec3 normal, Vec3 direction) {
    return dot(normal, direction) > 0.0 ? -normal : normal;
}
