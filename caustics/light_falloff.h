// SPDX-License-Identifier: Apache-2.0
// How a punctual light's intensity falls off away from its axis and with
// distance, as the lights' glTF extension recommends: written once, for the
// photons a light sends and the direct light it gives alike, so that the two
// agree.
#pragma once

#include "caustics/scene.h"
#include "caustics/vec3.h"

// The share of a spot's intensity it sends along the unit direction
// `towards`: 1 within the inner cone, 0 beyond the outer, and between them the
// square of a ramp linear in the angle's cosine. 1 for a point or directional
// light.
double spot_falloff(const Light& light, Vec3 towards);

// The share left at `distance` by the light's range: 1 with no range, falling
// smoothly to 0 at the range (the inverse square law is apart from it).
double range_falloff(const Light& light, double distance);
