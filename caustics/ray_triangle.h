// SPDX-License-Identifier: Apache-2.0
// Where a ray meets one triangle: the test the hierarchy runs at its leaves.
#pragma once

#include "caustics/bvh.h"

// Whether the ray meets the triangle (either face) at a distance in
// (t_min, t_max); if so fills `hit` (its triangle index is left to the
// caller). Watertight: a ray through an edge or corner that triangles share
// meets at least one of them, so no photon slips through a closed mesh.
bool intersect_triangle(const Triangle& triangle, const Ray& ray, double t_min, double t_max,
                        Hit* hit);
