// SPDX-License-Identifier: Apache-2.0
// A receiver's base colour where a ray meets it: its baseColorFactor times
// its texture's texel there, when it has one, decoded from sRGB to linear.
#pragma once

#include "caustics/bvh.h"
#include "caustics/scene.h"

Rgb receiver_colour(const Scene& scene, const Hit& hit);

// A texture's colour at (u, v), linear, by its own wrap and filter.
Rgb texture_colour(const Texture& texture, double u, double v);
