// SPDX-License-Identifier: Apache-2.0
// A sphere as a subdivided icosahedron, smooth-shaded: each corner shared by
// its triangles, its normal the sphere's own.
#pragma once

#include "scenes/scene_description.h"

// 20 * 4^subdivisions triangles.
SceneMesh icosphere(Vec3 centre, double radius, int subdivisions, const std::string& name,
                    uint32_t material);
