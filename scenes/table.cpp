// SPDX-License-Identifier: Apache-2.0
#include "scenes/table.h"

#include "scenes/convex_polyhedron.h"

SceneMesh table_mesh(double top_y, double half_size, double thickness, uint32_t material) {
    std::vector<Plane> faces = {{{0, 1, 0}, top_y},     {{0, -1, 0}, thickness - top_y},
                                {{1, 0, 0}, half_size}, {{-1, 0, 0}, half_size},
                                {{0, 0, 1}, half_size}, {{0, 0, -1}, half_size}};
    return flat_mesh(intersect_half_spaces(faces, 1e-9), faces, "table", material);
}
