// SPDX-License-Identifier: Apache-2.0
// The scene's extent: the box about its triangles and the size that offsets
// and reaches are shares of, and the spheres its lights aim their photons by.
#pragma once

#include "caustics/bounds3.h"
#include "caustics/scene.h"

// The box about the triangles' corners.
Bounds3 box_of(const std::vector<Triangle>& triangles);
// The scene's size: the length of its box's diagonal, or 1 when the box has
// no extent.
double scene_size(const Bounds3& box);

// The sphere about the box of the glass triangles' corners; false when the
// scene has no glass.
bool glass_bounds(const Scene& scene, Sphere* bounds);
// The same about all the triangles.
Sphere scene_bounds(const Scene& scene);
