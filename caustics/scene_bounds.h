// SPDX-License-Identifier: Apache-2.0
// The spheres about the scene's triangles that its lights aim their photons
// by.
#pragma once

#include "caustics/bounds3.h"
#include "caustics/scene.h"

// The sphere about the box of the glass triangles' corners; false when the
// scene has no glass.
bool glass_bounds(const Scene& scene, Sphere* bounds);
// The same about all the triangles.
Sphere scene_bounds(const Scene& scene);
