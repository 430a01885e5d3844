// SPDX-License-Identifier: Apache-2.0
#include "scenes/table.h"

#include "scenes/convex_polyhedron.h"

// Makes the table's grey material and its slab, a box cut out by six half-spaces.
Material table_material() {
    Material m;
    m.name = "table";
    m.base_colour = {table_grey, table_grey, table_grey};
    return m;
}

SceneMesh table_mesh(double half_size, uint32_t material) {
    // Each plane is an outward normal and an offset: the bottom's -y <= 0.02 - 0 puts it at y =
    // -0.02.
    std::vector<Plane> faces = {
        {{0, 1, 0}, table_top_y}, {{0, -1, 0}, table_thickness - table_top_y},
        {{1, 0, 0}, half_size},   {{-1, 0, 0}, half_size},
        {{0, 0, 1}, half_size},   {{0, 0, -1}, half_size}};
    return flat_mesh(intersect_half_spaces(faces, 1e-9), faces, "table", material);
}
