// SPDX-License-Identifier: Apache-2.0
// The table every built-in scene stands on: a light grey slab, square about
// the Y axis, whose top is the plane y = table_top_y.
#pragma once

#include "scenes/scene_description.h"

constexpr double table_top_y = 0.0;
constexpr double table_thickness = 0.02;
constexpr double table_grey = 0.8;

Material table_material();

SceneMesh table_mesh(double half_size, uint32_t material);
