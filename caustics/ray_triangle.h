// SPDX-License-Identifier: Apache-2.0
// Where a ray meets one triangle: the test the hierarchy runs at its leaves.
#pragma once

#include "caustics/bvh.h"

// A ray made ready for triangle tests, once for all the triangles it meets:
// the axis it runs most along (kz) and the shear that turns it into that
// axis.
struct TriangleRay {
    double origin[3];
    int kx, ky, kz;
    double sx, sy, sz;
};

TriangleRay triangle_ray(const Ray& ray);
// The same, given the ray's 1 / direction on each axis (1 / its main
// component is one of them: not divided again).
TriangleRay triangle_ray(const Ray& ray, const double inverse[3]);

// Where the ray meets a triangle, as far as choosing the nearest needs: the
// distance, and twice the signed areas that give the barycentric weights,
// divided out only for the hit that is kept.
struct TriangleHit {
    double distance;
    double v, w;  // opposite corners 1 and 2
    double det;   // the sum of all three
};

// The weights of a triangle hit, into `hit` beside its distance.
inline void finish_hit(const TriangleHit& found, Hit* hit) {
    hit->distance = found.distance;
    hit->u = found.v / found.det;
    hit->v = found.w / found.det;
}

// Whether the ray meets the triangle (either face) at a distance in
// (t_min, t_max); if so fills `hit`. Watertight: a ray through an edge or
// corner that triangles share meets at least one of them, so no photon slips
// through a closed mesh.
//
// The ray is turned into +z by a permutation and a shear; the corners are
// then tested by the signs of 2-D edge functions about the origin, which
// neighbouring triangles compute from the same corners in the same way, so an
// edge is never missed by both. Everything is in double precision. Always
// inline: the hierarchy runs it for every candidate triangle of every ray,
// and the compiler left it out of line, a call per test.
__attribute__((always_inline)) inline bool meet_triangle(const TriangleCorners& triangle,
                                                         const TriangleRay& ray, double t_min,
                                                         double t_max, TriangleHit* hit) {
    const int kx = ray.kx, ky = ray.ky, kz = ray.kz;
    const double* a = triangle.p[0];
    const double* b = triangle.p[1];
    const double* c = triangle.p[2];
    const double az = a[kz] - ray.origin[kz];
    const double bz = b[kz] - ray.origin[kz];
    const double cz = c[kz] - ray.origin[kz];
    const double ax = (a[kx] - ray.origin[kx]) - ray.sx * az;
    const double ay = (a[ky] - ray.origin[ky]) - ray.sy * az;
    const double bx = (b[kx] - ray.origin[kx]) - ray.sx * bz;
    const double by = (b[ky] - ray.origin[ky]) - ray.sy * bz;
    const double cx = (c[kx] - ray.origin[kx]) - ray.sx * cz;
    const double cy = (c[ky] - ray.origin[ky]) - ray.sy * cz;

    // Twice the signed areas opposite each corner: its barycentric weight.
    const double u = cx * by - cy * bx;
    const double v = ax * cy - ay * cx;
    const double w = bx * ay - by * ax;
    // One branch on both signs, not one a weight: which way it goes is
    // unforeseeable from one candidate to the next.
    const bool some_below = (u < 0.0) | (v < 0.0) | (w < 0.0);
    const bool some_above = (u > 0.0) | (v > 0.0) | (w > 0.0);
    if (some_below & some_above) {
        return false;
    }
    const double det = u + v + w;
    // Edge-on, or a triangle of no area.
    if (det == 0.0) {
        return false;
    }
    const double t_scaled = (u * az + v * bz + w * cz) * ray.sz;
    const double t = t_scaled / det;
    if (!(t > t_min && t < t_max)) {
        return false;
    }
    *hit = {t, v, w, det};
    return true;
}

// The same for one triangle of the scene and one ray, the weights divided
// out (the triangle index is left to the caller).
bool intersect_triangle(const Triangle& triangle, const Ray& ray, double t_min, double t_max,
                        Hit* hit);

TriangleCorners triangle_corners(const Triangle& triangle);
