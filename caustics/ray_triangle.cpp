// SPDX-License-Identifier: Apache-2.0
#include "caustics/ray_triangle.h"

#include <cmath>

// Prepares rays and triangles for the inline test in the header, which works on a permuted,
// sheared ray and plain corner arrays. A zero direction component gives an infinite inverse here,
// but only the main axis's inverse is kept.
TriangleRay triangle_ray(const Ray& ray) {
    const double inverse[3] = {1.0 / ray.direction.x, 1.0 / ray.direction.y, 1.0 / ray.direction.z};
    return triangle_ray(ray, inverse);
}

TriangleRay triangle_ray(const Ray& ray, const double inverse[3]) {
    const Vec3 d = ray.direction;
    const double ad[3] = {std::fabs(d.x), std::fabs(d.y), std::fabs(d.z)};
    // Dividing by the largest component keeps both shears within -1 to 1.
    const int kz = ad[0] > ad[1] ? (ad[0] > ad[2] ? 0 : 2) : (ad[1] > ad[2] ? 1 : 2);
    int kx = (kz + 1) % 3;
    int ky = (kx + 1) % 3;
    // Swapping keeps the winding, so the signs of U, V and W keep their sense.
    if (d[kz] < 0.0) {
        const int swap = kx;
        kx = ky;
        ky = swap;
    }
    // The sign stays in dz: direction (1, 2, -4) has kz 2 and, after the swap, kx 1 and ky 0,
    // giving shears -0.5 and -0.25.
    const double dz = d[kz];
    return {{ray.origin.x, ray.origin.y, ray.origin.z},
            kx,
            ky,
            kz,
            d[kx] / dz,
            d[ky] / dz,
            inverse[kz]};
}

bool intersect_triangle(const Triangle& triangle, const Ray& ray, double t_min, double t_max,
                        Hit* hit) {
    TriangleHit found;
    if (!meet_triangle(triangle_corners(triangle), triangle_ray(ray), t_min, t_max, &found)) {
        return false;
    }
    finish_hit(found, hit);
    return true;
}

TriangleCorners triangle_corners(const Triangle& triangle) {
    TriangleCorners corners;
    for (int k = 0; k < 3; ++k) {
        for (int axis = 0; axis < 3; ++axis) {
            corners.p[k][axis] = triangle.p[k][axis];
        }
    }
    return corners;
}
