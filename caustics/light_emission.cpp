// SPDX-License-Identifier: Apache-2.0
#include "caustics/light_emission.h"

#include <algorithm>
#include <cmath>

#include "caustics/bounds3.h"
#include "caustics/light_falloff.h"
#include "caustics/portable_trig.h"
#include "glass/angle.h"

namespace {

Sphere bounds_of(const Scene& scene, bool glass_only) {
    Bounds3 box;
    for (const Triangle& t : scene.triangles) {
        if (glass_only && !scene.materials[t.material].glass) {
            continue;
        }
        for (const Vec3& p : t.p) {
            box.grow(p);
        }
    }
    Sphere sphere;
    if (box.empty()) {
        return sphere;
    }
    sphere.centre = box.centre();
    for (const Triangle& t : scene.triangles) {
        if (glass_only && !scene.materials[t.material].glass) {
            continue;
        }
        for (const Vec3& p : t.p) {
            sphere.radius = std::max(sphere.radius, length(p - sphere.centre));
        }
    }
    return sphere;
}

double mean(const Rgb& c) {
    return (c.r + c.g + c.b) / 3.0;
}

// Two unit vectors at right angles to the unit `w` and to each other.
void basis(Vec3 w, Vec3* u, Vec3* v) {
    const Vec3 helper = std::fabs(w.x) < 0.5 ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
    *u = normalize(cross(helper, w));
    *v = cross(w, *u);
}

double cone_solid_angle(double cos_max) {
    return 2.0 * kPi * (1.0 - cos_max);
}

}  // namespace

bool glass_bounds(const Scene& scene, Sphere* bounds) {
    const bool any =
        std::any_of(scene.triangles.begin(), scene.triangles.end(),
                    [&](const Triangle& t) { return scene.materials[t.material].glass; });
    if (any) {
        *bounds = bounds_of(scene, true);
    }
    return any;
}

Sphere scene_bounds(const Scene& scene) {
    return bounds_of(scene, false);
}

Emitter make_emitter(const Light& light, const Sphere& glass, const Sphere& scene) {
    Emitter e;
    e.light = &light;
    const double strength = mean(light.colour) * light.intensity;
    if (light.kind == LightKind::directional) {
        // Upstream of the whole scene, so that whatever lies before the glass
        // still stands in the photons' way.
        const double back = length(glass.centre - scene.centre) + scene.radius + glass.radius;
        e.disc_centre = glass.centre - light.direction * back;
        e.disc_radius = glass.radius;
        e.axis = light.direction;
        e.weight = strength * kPi * glass.radius * glass.radius;
        return e;
    }
    const Vec3 to_glass = glass.centre - light.position;
    const double distance = length(to_glass);
    // A light inside the glass's sphere sends its photons every way.
    if (distance <= glass.radius) {
        e.axis = {0, 0, 1};
        e.cos_max = -1.0;
    } else {
        e.axis = to_glass * (1.0 / distance);
        const double sin_max = glass.radius / distance;
        e.cos_max = std::sqrt(1.0 - sin_max * sin_max);
    }
    // A spot whose cone is the narrower sends into its own cone instead: every
    // direction lit that meets the glass lies in both. One whose cone misses
    // the glass's sphere sends it nothing: no photon of it could ever be a
    // caustic one.
    if (light.kind == LightKind::spot) {
        // From outside the sphere its half-angle is under a right angle, as
        // is the outer cone's (the loader's limit): the cone misses the
        // sphere when their axes are at least the two half-angles apart.
        if (e.cos_max > -1.0) {
            const double sin_max = std::sqrt(1.0 - e.cos_max * e.cos_max);
            const double cos_sum = portable_cos(light.outer_cone) * e.cos_max -
                                   portable_sin(light.outer_cone) * sin_max;
            if (dot(e.axis, light.direction) <= cos_sum) {
                return e;
            }
        }
        const double cos_outer = portable_cos(light.outer_cone);
        if (cos_outer > e.cos_max) {
            e.axis = light.direction;
            e.cos_max = cos_outer;
        }
    }
    e.solid_angle = cone_solid_angle(e.cos_max);
    e.weight = strength * e.solid_angle;
    return e;
}

EmittedPhoton emit_photon(const Emitter& emitter, double u, double v) {
    const Light& light = *emitter.light;
    const Rgb colour = light.colour;
    const double phi = 2.0 * kPi * v;
    Vec3 a, b;
    basis(emitter.axis, &a, &b);
    EmittedPhoton photon;
    if (light.kind == LightKind::directional) {
        // Uniform over the disc: the radius goes as the root of the draw.
        const double r = emitter.disc_radius * std::sqrt(u);
        photon.origin =
            emitter.disc_centre + a * (r * portable_cos(phi)) + b * (r * portable_sin(phi));
        photon.direction = light.direction;
        const double scale = light.intensity * kPi * emitter.disc_radius * emitter.disc_radius;
        photon.power = colour * scale;
        return photon;
    }
    // Uniform over the cone's solid angle: uniform in the cosine.
    const double cos_theta = 1.0 - u * (1.0 - emitter.cos_max);
    const double sin_theta = std::sqrt(std::max(0.0, 1.0 - cos_theta * cos_theta));
    photon.origin = light.position;
    photon.direction = normalize(emitter.axis * cos_theta + a * (sin_theta * portable_cos(phi)) +
                                 b * (sin_theta * portable_sin(phi)));
    const double scale =
        light.intensity * spot_falloff(light, photon.direction) * emitter.solid_angle;
    photon.power = colour * scale;
    return photon;
}
