// SPDX-License-Identifier: Apache-2.0
#include "scenes/icosphere.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

// Makes a sphere by splitting the triangles of an icosahedron. Each level cuts every triangle into
// four and pushes the new corners out to the unit sphere; only at the end are the points scaled
// and moved to the centre. One level takes 12 corners and 20 triangles to 42 and 80.
SceneMesh icosphere(Vec3 centre, double radius, int subdivisions, const std::string& name,
                    uint32_t material) {
    // The icosahedron: corners at the cyclic permutations of (0, +-1, +-phi).
    const double phi = (1.0 + std::sqrt(5.0)) / 2.0;
    std::vector<Vec3> unit = {{-1, phi, 0}, {1, phi, 0}, {-1, -phi, 0}, {1, -phi, 0},
                              {0, -1, phi}, {0, 1, phi}, {0, -1, -phi}, {0, 1, -phi},
                              {phi, 0, -1}, {phi, 0, 1}, {-phi, 0, -1}, {-phi, 0, 1}};
    for (Vec3& p : unit)
        p = normalize(p);
    std::vector<uint32_t> triangles = {0, 11, 5, 0, 5,  1,  0,  1,  7,  0,  7, 10, 0, 10, 11,
                                       1, 5,  9, 5, 11, 4,  11, 10, 2,  10, 7, 6,  7, 1,  8,
                                       3, 9,  4, 3, 4,  2,  3,  2,  6,  3,  6, 8,  3, 8,  9,
                                       4, 9,  5, 2, 4,  11, 6,  2,  10, 8,  6, 7,  9, 8,  1};
    for (int level = 0; level < subdivisions; ++level) {
        // Made anew for each level, since splitting replaces all the edges.
        std::map<std::pair<uint32_t, uint32_t>, uint32_t> midpoints;
        auto midpoint = [&](uint32_t a, uint32_t b) {
            // Two triangles run along their shared edge in opposite directions; sorting the pair
            // gives both the same key, hence one shared corner.
            auto key = std::minmax(a, b);
            auto it = midpoints.find(key);
            if (it != midpoints.end())
                return it->second;
            unit.push_back(normalize(unit[a] + unit[b]));
            uint32_t index = static_cast<uint32_t>(unit.size() - 1);
            midpoints[key] = index;
            return index;
        };
        std::vector<uint32_t> finer;
        for (size_t t = 0; t < triangles.size(); t += 3) {
            uint32_t a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
            uint32_t ab = midpoint(a, b), bc = midpoint(b, c), ca = midpoint(c, a);
            // Three corner triangles and the middle one, all turning the same way as a, b, c.
            finer.insert(finer.end(), {a, ab, ca, b, bc, ab, c, ca, bc, ab, bc, ca});
        }
        triangles.swap(finer);
    }
    SceneMesh mesh;
    mesh.name = name;
    mesh.material = material;
    mesh.indices = triangles;
    // On a unit sphere about the origin a point is its own normal.
    for (const Vec3& n : unit) {
        mesh.positions.push_back(centre + n * radius);
        mesh.normals.push_back(n);
    }
    return mesh;
}
