// SPDX-License-Identifier: Apache-2.0
// A convex solid as the intersection of half-spaces: each face lies exactly
// in its plane, which is how a cut stone's facets are defined.
#pragma once

#include <cstdint>
#include <vector>

#include "scenes/scene_description.h"

// The half-space dot(normal, x) <= offset; normal is unit and points out.
struct Plane {
    Vec3 normal;
    double offset;
};

// The plane through three points, its normal the side they turn
// counter-clockwise about.
Plane plane_through(Vec3 a, Vec3 b, Vec3 c);

struct Polyhedron {
    std::vector<Vec3> vertices;  // each corner once: faces that meet share it exactly
    // One face for each plane, in the planes' order: its corners
    // counter-clockwise seen from outside; empty where the plane only
    // touches the solid.
    std::vector<std::vector<uint32_t>> faces;
};

// The solid inside all the planes, which must bound it. Corners closer than
// tolerance are one corner.
Polyhedron intersect_half_spaces(const std::vector<Plane>& planes, double tolerance);

// The solid as a flat-shaded mesh: each face's triangles with the face's
// normal, no corner shared between faces (a normal is not interpolated
// across an edge).
SceneMesh flat_mesh(const Polyhedron& solid, const std::vector<Plane>& planes,
                    const std::string& name, uint32_t material);
