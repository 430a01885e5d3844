// SPDX-License-Identifier: Apache-2.0
#include "caustics/direct_light.h"

// Sums what each light adds at a point, checking its reach and angle before a shadow ray is traced
// through the BVH.
Rgb direct_irradiance(const Scene& scene, const Bvh& bvh, Vec3 point, Vec3 normal, double offset) {
    Rgb total{0.0, 0.0, 0.0};
    const Vec3 start = point + normal * offset;
    for (const Light& light : scene.lights) {
        LightArrival arrival;
        if (!light.arrival(point, start, &arrival)) {
            continue;
        }
        const double cosine = dot(normal, arrival.towards);
        // The negated tests also skip a NaN, and || traces the ray only when both pass.
        if (!(cosine > 0.0) || !(arrival.strength > 0.0) ||
            any_hit(bvh, {start, arrival.shadow_direction}, 0.0, arrival.shadow_length)) {
            continue;
        }
        total += light.colour * (arrival.strength * cosine);
    }
    return total;
}
