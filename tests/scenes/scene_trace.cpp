// SPDX-License-Identifier: Apache-2.0
#include "tests/scenes/scene_trace.h"

#include <cmath>

// Follows single rays through a scene's triangles, so that the tests can tell where light lands.
// trace_light asks nearest_hit for the next surface, bends the ray there with the index from
// gltf_index, and goes on from the hit point until a receiver, a miss or the hit limit ends the
// walk. view_angles stands apart and measures a point against the camera's axes.
Hit nearest_hit(const Scene& scene, Vec3 origin, Vec3 direction) {
    Hit best;
    for (size_t i = 0; i < scene.triangles.size(); ++i) {
        const Triangle& tri = scene.triangles[i];
        // Moller-Trumbore, in double precision.
        Vec3 e1 = tri.p[1] - tri.p[0], e2 = tri.p[2] - tri.p[0];
        Vec3 p = cross(direction, e2);
        double det = dot(e1, p);
        // A ray parallel to the triangle, or a triangle without area, gives no determinant to
        // divide by. It shrinks with the triangle's size, so a larger threshold could drop small
        // facets.
        if (std::fabs(det) < 1e-300)
            continue;
        Vec3 s = origin - tri.p[0];
        double u = dot(s, p) / det;
        if (u < 0.0 || u > 1.0)
            continue;
        Vec3 q = cross(s, e1);
        double v = dot(direction, q) / det;
        if (v < 0.0 || u + v > 1.0)
            continue;
        double t = dot(e2, q) / det;
        // The lower bound keeps a ray that starts on a surface, as trace_light's next step does,
        // from meeting that surface again at t near 0. At equal distances the earlier triangle
        // stays.
        if (t <= 1e-9 || (best.found && t >= best.t))
            continue;
        best.found = true;
        best.t = t;
        best.triangle = i;
        best.point = origin + direction * t;
        best.normal = normalize(tri.n[0] * (1 - u - v) + tri.n[1] * u + tri.n[2] * v);
    }
    return best;
}

double gltf_index(double ior, double dispersion, double wavelength_nm) {
    // No dispersion means one index for all wavelengths, and the division below would be by zero.
    if (dispersion == 0.0)
        return ior;
    double abbe = 20.0 / dispersion;
    // With ior 1.5 and dispersion 0.4, abbe is 50, and 400 nm gives 1.5 + 0.01 * (3.2728 -
    // 1.5168), about 1.5176.
    return std::fmax(ior + (ior - 1) / abbe * (523655 / (wavelength_nm * wavelength_nm) - 1.5168),
                     1.0);
}

LightPath trace_light(const Scene& scene, Vec3 origin, Vec3 direction, double wavelength_nm,
                      int max_glass_hits) {
    LightPath path;
    Vec3 d = normalize(direction);
    while (path.glass_hits < max_glass_hits) {
        Hit hit = nearest_hit(scene, origin, d);
        if (!hit.found)
            break;
        const Material& m = scene.materials[scene.triangles[hit.triangle].material];
        if (!m.glass) {
            path.landed = true;
            path.landing = hit;
            path.direction = d;
            break;
        }
        if (path.glass_hits++ == 0)
            path.first_glass = hit;
        double n = gltf_index(m.ior, m.dispersion, wavelength_nm);
        // The normal against the ray, and the ratio of indices across it: a
        // closed solid's normals point out, so a ray along one is leaving.
        bool leaving = dot(hit.normal, d) > 0.0;
        Vec3 normal = leaving ? -hit.normal : hit.normal;
        double eta = leaving ? n : 1.0 / n;
        double cos_i = -dot(d, normal);
        // The squared cosine of the refracted ray. Leaving n = 1.5 it turns negative beyond about
        // 41.8 degrees from the normal.
        double k = 1.0 - eta * eta * (1.0 - cos_i * cos_i);
        if (k < 0.0) {
            d = d + normal * (2 * cos_i);  // internal reflection
        } else {
            d = normalize(d * eta + normal * (eta * cos_i - std::sqrt(k)));
        }
        origin = hit.point;
    }
    return path;
}

ViewAngles view_angles(const Camera& camera, Vec3 point) {
    Vec3 to = point - camera.position;
    Vec3 right = cross(camera.forward, camera.up);
    double ahead = dot(to, camera.forward);
    // The right vector is not normalized, so the angles hold only if forward and up are unit and
    // perpendicular.
    return {std::atan2(dot(to, right), ahead), std::atan2(dot(to, camera.up), ahead)};
}
