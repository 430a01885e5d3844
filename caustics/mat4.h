// SPDX-License-Identifier: Apache-2.0
// A node's transform: a column-major 4x4 matrix, as glTF writes it, and how
// points, directions and normals go through it.
#pragma once

#include "caustics/vec3.h"

// m[column * 4 + row]; the identity by default.
struct Mat4 {
    double m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

inline Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 c;
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k)
                sum += a.m[k * 4 + row] * b.m[col * 4 + k];
            c.m[col * 4 + row] = sum;
        }
    return c;
}

inline Vec3 transform_point(const Mat4& a, Vec3 p) {
    return {a.m[0] * p.x + a.m[4] * p.y + a.m[8] * p.z + a.m[12],
            a.m[1] * p.x + a.m[5] * p.y + a.m[9] * p.z + a.m[13],
            a.m[2] * p.x + a.m[6] * p.y + a.m[10] * p.z + a.m[14]};
}

inline Vec3 transform_direction(const Mat4& a, Vec3 d) {
    return {a.m[0] * d.x + a.m[4] * d.y + a.m[8] * d.z, a.m[1] * d.x + a.m[5] * d.y + a.m[9] * d.z,
            a.m[2] * d.x + a.m[6] * d.y + a.m[10] * d.z};
}

// The 3x3 part's cofactor matrix, which is its inverse transpose times its
// determinant: normals transform by it, the determinant's sign restored.
struct NormalTransform {
    Vec3 row[3];
    double det;
};

inline NormalTransform normal_transform(const Mat4& a) {
    Vec3 c0{a.m[0], a.m[1], a.m[2]}, c1{a.m[4], a.m[5], a.m[6]}, c2{a.m[8], a.m[9], a.m[10]};
    // cof * n = n.x (c1 x c2) + n.y (c2 x c0) + n.z (c0 x c1)
    NormalTransform t;
    Vec3 a0 = cross(c1, c2), a1 = cross(c2, c0), a2 = cross(c0, c1);
    t.row[0] = {a0.x, a1.x, a2.x};
    t.row[1] = {a0.y, a1.y, a2.y};
    t.row[2] = {a0.z, a1.z, a2.z};
    t.det = dot(c0, a0);
    return t;
}

inline Vec3 transform_normal(const NormalTransform& t, Vec3 n) {
    Vec3 v{dot(t.row[0], n), dot(t.row[1], n), dot(t.row[2], n)};
    return t.det < 0.0 ? -v : v;
}

inline Mat4 translation_matrix(Vec3 t) {
    Mat4 a;
    a.m[12] = t.x, a.m[13] = t.y, a.m[14] = t.z;
    return a;
}

inline Mat4 scale_matrix(Vec3 s) {
    Mat4 a;
    a.m[0] = s.x, a.m[5] = s.y, a.m[10] = s.z;
    return a;
}

// The rotation of a unit quaternion (x, y, z, w).
inline Mat4 rotation_matrix(double x, double y, double z, double w) {
    return {{1 - 2 * (y * y + z * z), 2 * (x * y + z * w), 2 * (x * z - y * w), 0,  //
             2 * (x * y - z * w), 1 - 2 * (x * x + z * z), 2 * (y * z + x * w), 0,  //
             2 * (x * z + y * w), 2 * (y * z - x * w), 1 - 2 * (x * x + y * y), 0,  //
             0, 0, 0, 1}};
}
