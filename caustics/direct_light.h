// SPDX-License-Identifier: Apache-2.0
// The light that reaches a receiver straight from the scene's lights.
#pragma once

#include "caustics/bvh.h"
#include "caustics/scene.h"

// The irradiance at `point` of a receiver facing `normal` (unit) from every
// light that sees it: intensity times the cosine over the distance squared
// for point and spot lights, with the spot's cone and the range; illuminance
// times the cosine for directional ones. Anything in between, glass too,
// casts its shadow: light through glass arrives as caustic photons. Rays
// start `offset` off the surface, so that it does not shadow itself.
Rgb direct_irradiance(const Scene& scene, const Bvh& bvh, Vec3 point, Vec3 normal, double offset);
