// SPDX-License-Identifier: Apache-2.0
// Small scenes built by hand for the caustics tests: floors, slabs and the
// like, each a few triangles whose answers a test can work out on paper.
#pragma once

#include <cstdint>

#include "caustics/scene.h"

// A parallelogram from `corner` along `a` and `b`, as two triangles facing
// cross(a, b), added to the scene with the given material.
void add_quad(Scene* scene, Vec3 corner, Vec3 a, Vec3 b, uint32_t material);

// An axis-aligned box from `lower` to `upper`, its faces facing out.
void add_box(Scene* scene, Vec3 lower, Vec3 upper, uint32_t material);

// A material of the scene: a diffuse receiver of the colour, or glass.
uint32_t add_diffuse(Scene* scene, Rgb colour);
uint32_t add_glass(Scene* scene);

// A camera at `position` looking straight down the z axis, y up in the picture.
Camera looking_down(Vec3 position, double yfov);
