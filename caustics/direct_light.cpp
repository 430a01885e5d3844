// SPDX-License-Identifier: Apache-2.0
#include "caustics/direct_light.h"

#include <cmath>

#include "caustics/light_falloff.h"

Rgb direct_irradiance(const Scene& scene, const Bvh& bvh, Vec3 point, Vec3 normal, double offset) {
    Rgb total{0.0, 0.0, 0.0};
    const Vec3 start = point + normal * offset;
    for (const Light& light : scene.lights) {
        Vec3 to_light;
        double strength = light.intensity;
        // The shadow ray's way: from just off the surface to the light.
        Ray shadow{start, {}};
        double shadow_length = INFINITY;
        if (light.kind == LightKind::directional) {
            to_light = -light.direction;
            shadow.direction = to_light;
        } else {
            const Vec3 apart = light.position - point;
            const double distance = length(apart);
            const Vec3 from_start = light.position - start;
            shadow_length = length(from_start);
            if (!(distance > 0.0) || !(shadow_length > 0.0)) {
                continue;
            }
            to_light = apart * (1.0 / distance);
            shadow.direction = from_start * (1.0 / shadow_length);
            strength *= spot_falloff(light, -to_light) * range_falloff(light, distance) /
                        (distance * distance);
        }
        const double cosine = dot(normal, to_light);
        if (!(cosine > 0.0) || !(strength > 0.0) ||
            any_hit(bvh, scene.triangles, shadow, 0.0, shadow_length)) {
            continue;
        }
        total += light.colour * (strength * cosine);
    }
    return total;
}
