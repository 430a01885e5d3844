// SPDX-License-Identifier: Apache-2.0
#include "scenes/convex_polyhedron.h"

#include <cmath>

// Builds convex solids from the planes of their faces and turns them into meshes. The intersection
// starts each plane as a huge square, cuts it by the other planes in turn and merges the corners
// left into one shared list. Faces keep the planes' order, so the mesh step must be given the same
// planes again to find each face's normal.
Plane plane_through(Vec3 a, Vec3 b, Vec3 c) {
    Vec3 n = normalize(cross(b - a, c - a));
    return {n, dot(n, a)};
}

namespace {

// Far larger than any solid of the scenes: each face starts as a square this
// big in its plane and is cut down by the other planes.
constexpr double start_size = 1000.0;

// The part of a convex polygon inside the half-space.
std::vector<Vec3> clip(const std::vector<Vec3>& polygon, const Plane& plane) {
    std::vector<Vec3> out;
    for (size_t i = 0; i < polygon.size(); ++i) {
        Vec3 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        // Signed distances, negative inside: da = -1 and db = 3 put the crossing a quarter of the
        // way from a to b. A corner exactly on the plane is kept once and makes no crossing.
        double da = dot(plane.normal, a) - plane.offset, db = dot(plane.normal, b) - plane.offset;
        if (da <= 0.0)
            out.push_back(a);
        if ((da < 0.0 && db > 0.0) || (da > 0.0 && db < 0.0))
            out.push_back(a + (b - a) * (da / (da - db)));
    }
    return out;
}

// A unit vector at right angles to n.
Vec3 perpendicular(Vec3 n) {
    // An axis nearly along n would leave a cross product close to zero, so x gives way to y.
    Vec3 axis = std::fabs(n.x) < 0.9 ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
    return normalize(cross(n, axis));
}

uint32_t vertex_index(Vec3 p, double tolerance, std::vector<Vec3>* vertices) {
    for (size_t i = 0; i < vertices->size(); ++i)
        if (length((*vertices)[i] - p) < tolerance)
            return static_cast<uint32_t>(i);
    vertices->push_back(p);
    return static_cast<uint32_t>(vertices->size() - 1);
}

}  // namespace

Polyhedron intersect_half_spaces(const std::vector<Plane>& planes, double tolerance) {
    Polyhedron solid;
    for (size_t i = 0; i < planes.size(); ++i) {
        const Plane& plane = planes[i];
        // u, v and the normal are right-handed, so the square below runs counter-clockwise seen
        // from outside, and clipping keeps that order.
        Vec3 u = perpendicular(plane.normal), v = cross(plane.normal, u);
        Vec3 centre = plane.normal * plane.offset;
        std::vector<Vec3> polygon = {
            centre - u * start_size - v * start_size, centre + u * start_size - v * start_size,
            centre + u * start_size + v * start_size, centre - u * start_size + v * start_size};
        for (size_t j = 0; j < planes.size() && !polygon.empty(); ++j)
            if (j != i)
                polygon = clip(polygon, planes[j]);
        std::vector<uint32_t> face;
        for (const Vec3& p : polygon) {
            uint32_t index = vertex_index(p, tolerance, &solid.vertices);
            if (face.empty() || face.back() != index)
                face.push_back(index);
        }
        // The polygon is closed, so its last corner can merge with its first.
        while (face.size() > 1 && face.back() == face.front())
            face.pop_back();
        if (face.size() < 3)
            face.clear();
        // Pushed even when empty, so that faces[i] still belongs to planes[i].
        solid.faces.push_back(face);
    }
    return solid;
}

SceneMesh flat_mesh(const Polyhedron& solid, const std::vector<Plane>& planes,
                    const std::string& name, uint32_t material) {
    SceneMesh mesh;
    mesh.name = name;
    mesh.material = material;
    for (size_t f = 0; f < solid.faces.size(); ++f) {
        const std::vector<uint32_t>& face = solid.faces[f];
        uint32_t first = static_cast<uint32_t>(mesh.positions.size());
        for (uint32_t corner : face) {
            mesh.positions.push_back(solid.vertices[corner]);
            mesh.normals.push_back(planes[f].normal);
        }
        // A fan from the first corner: four corners give 0 1 2 and 0 2 3. An empty face gives
        // nothing.
        for (uint32_t k = 1; k + 1 < face.size(); ++k)
            mesh.indices.insert(mesh.indices.end(), {first, first + k, first + k + 1});
    }
    return mesh;
}
