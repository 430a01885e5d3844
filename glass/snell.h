// SPDX-License-Identifier: Apache-2.0
// Refraction of a direction at a surface, by Snell's law in vector form: the
// same law for the prism scene's plane and the 3-D scenes' space.
#pragma once

#include <cmath>

// `incoming` is a unit direction, `normal` the unit normal on the side it
// comes from (dot(incoming, normal) < 0), `eta` the index of the side it comes
// from over the index of the side it goes to. Returns true with the refracted
// unit direction; on total internal reflection returns false with the mirror
// direction, as the light really goes. `Direction` is a vector of the plane or
// of space, with dot() and the vector operators.
template <class Direction>
bool refract_direction(Direction incoming, Direction normal, double eta, Direction* out) {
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
