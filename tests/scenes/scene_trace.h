// SPDX-License-Identifier: Apache-2.0
// The tests' own ray tracing through a loaded scene, by brute force over its
// triangles and Snell's law, to find where light lands: figures that do not
// come from the host's code.
#pragma once

#include <vector>

#include "caustics/scene.h"

struct Hit {
    bool found = false;
    double t = 0.0;
    size_t triangle = 0;
    Vec3 point;
    Vec3 normal;  // the corners' normals interpolated, unit
};

Hit nearest_hit(const Scene& scene, Vec3 origin, Vec3 direction);

// The index the glTF dispersion extension gives at a wavelength in nm:
// n = n_d + (n_d - 1) / V_d (523655 / lambda^2 - 1.5168), V_d = 20 / dispersion.
double gltf_index(double ior, double dispersion, double wavelength_nm);

// A ray's path through glass until it reaches a receiver (or leaves the
// scene), refracted at each glass surface by Snell's law; an internal
// reflection where Snell's law has no refracted ray.
struct LightPath {
    bool landed = false;  // on a receiver
    Hit first_glass;      // the first glass surface it met
    Hit landing;          // the receiver it reached
    Vec3 direction;       // its direction there
    int glass_hits = 0;
};

LightPath trace_light(const Scene& scene, Vec3 origin, Vec3 direction, double wavelength_nm,
                      int max_glass_hits = 32);

// The angles from the camera's forward axis to a point: across (right) and
// up, in radians.
struct ViewAngles {
    double across, up;
};
ViewAngles view_angles(const Camera& camera, Vec3 point);
