// SPDX-License-Identifier: Apache-2.0
#include "caustics/ray_triangle.h"

#include <cmath>

// The ray is turned into +z by a permutation and a shear; the corners are
// then tested by the signs of 2-D edge functions about the origin, which
// neighbouring triangles compute from the same corners in the same way, so an
// edge is never missed by both. Everything is in double precision.
bool intersect_triangle(const Triangle& triangle, const Ray& ray, double t_min, double t_max,
                        Hit* hit) {
    const Vec3 d = ray.direction;
    const double ad[3] = {std::fabs(d.x), std::fabs(d.y), std::fabs(d.z)};
    const int kz = ad[0] > ad[1] ? (ad[0] > ad[2] ? 0 : 2) : (ad[1] > ad[2] ? 1 : 2);
    int kx = (kz + 1) % 3;
    int ky = (kx + 1) % 3;
    // Swapping keeps the winding, so the signs of U, V and W keep their sense.
    if (d[kz] < 0.0) {
        const int swap = kx;
        kx = ky;
        ky = swap;
    }
    const double dz = d[kz];
    const double sx = d[kx] / dz;
    const double sy = d[ky] / dz;
    const double sz = 1.0 / dz;

    const Vec3 a = triangle.p[0] - ray.origin;
    const Vec3 b = triangle.p[1] - ray.origin;
    const Vec3 c = triangle.p[2] - ray.origin;
    const double ax = a[kx] - sx * a[kz];
    const double ay = a[ky] - sy * a[kz];
    const double bx = b[kx] - sx * b[kz];
    const double by = b[ky] - sy * b[kz];
    const double cx = c[kx] - sx * c[kz];
    const double cy = c[ky] - sy * c[kz];

    // Twice the signed areas opposite each corner: its barycentric weight.
    const double u = cx * by - cy * bx;
    const double v = ax * cy - ay * cx;
    const double w = bx * ay - by * ax;
    if ((u < 0.0 || v < 0.0 || w < 0.0) && (u > 0.0 || v > 0.0 || w > 0.0)) {
        return false;
    }
    const double det = u + v + w;
    // Edge-on, or a triangle of no area.
    if (det == 0.0) {
        return false;
    }
    const double t_scaled = (u * a[kz] + v * b[kz] + w * c[kz]) * sz;
    const double t = t_scaled / det;
    if (!(t > t_min && t < t_max)) {
        return false;
    }
    hit->distance = t;
    hit->u = v / det;
    hit->v = w / det;
    return true;
}
