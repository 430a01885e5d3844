// SPDX-License-Identifier: Apache-2.0
// The table every built-in scene stands on: a square slab, centred on the
// Y axis.
#pragma once

#include "scenes/scene_description.h"

SceneMesh table_mesh(double top_y, double half_size, double thickness, uint32_t material);
