// SPDX-License-Identifier: Apache-2.0
// Refraction in 3-D: Snell's law, and the side of a surface a ray meets.
#pragma once

#include "caustics/vec3.h"
#include "glass/snell.h"

// The normal at a surface turned to the side the direction comes from.
inline Vec3 facing(Vec3 normal, Vec3 direction) {
    return dot(normal, direction) > 0.0 ? -normal : normal;
}
