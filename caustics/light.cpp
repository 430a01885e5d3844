// SPDX-License-Identifier: Apache-2.0
#include "caustics/light.h"

#include <algorithm>
#include <cmath>

#include "caustics/portable_trig.h"
#include "glass/angle.h"

namespace {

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

SpotCone spot_cone(double inner, double outer) {
    return {inner, outer, portable_cos(inner), portable_cos(outer), portable_sin(outer)};
}

double Light::cone_falloff(Vec3 towards) const {
    if (kind != LightKind::spot) {
        return 1.0;
    }
    const double spread = cone.cos_inner - cone.cos_outer;
    const double from_edge = dot(direction, towards) - cone.cos_outer;
    // Cones that meet give a hard edge. (A floor on the spread, as real-time
    // renderers keep, would dim a spot a few milliradians wide a millionfold.)
    if (!(spread > 0.0)) {
        return from_edge > 0.0 ? 1.0 : 0.0;
    }
    // Past either end of the ramp, its value without the division.
    if (from_edge >= spread) {
        return 1.0;
    }
    if (from_edge <= 0.0) {
        return 0.0;
    }
    const double ramp = from_edge / spread;
    return ramp * ramp;
}

double Light::range_falloff(double distance) const {
    if (kind == LightKind::directional || !(range > 0.0)) {
        return 1.0;
    }
    const double ratio = distance / range;
    return std::clamp(1.0 - ratio * ratio * ratio * ratio, 0.0, 1.0);
}

double Light::landing_falloff(Vec3 point) const {
    // With no range, no distance to take (its root costs more than the rest).
    if (kind == LightKind::directional || !(range > 0.0)) {
        return 1.0;
    }
    return range_falloff(length(point - position));
}

bool Light::arrival(Vec3 point, Vec3 shadow_start, LightArrival* arrival) const {
    if (kind == LightKind::directional) {
        *arrival = {-direction, intensity, -direction, INFINITY};
        return true;
    }
    const Vec3 apart = position - point;
    const double distance = length(apart);
    const Vec3 from_start = position - shadow_start;
    const double shadow_length = length(from_start);
    if (!(distance > 0.0) || !(shadow_length > 0.0)) {
        return false;
    }
    const Vec3 towards = apart * (1.0 / distance);
    *arrival = {
        towards,
        intensity * (cone_falloff(-towards) * range_falloff(distance) / (distance * distance)),
        from_start * (1.0 / shadow_length), shadow_length};
    return true;
}

Emitter Light::emitter(const Sphere& glass, const Sphere& scene) const {
    Emitter e;
    e.light = this;
    const double strength = mean(colour) * intensity;
    if (!(strength > 0.0)) {
        e.miss = GlassMiss::no_light;
        return e;
    }
    if (kind == LightKind::directional) {
        // Upstream of the whole scene, so that whatever lies before the glass
        // still stands in the photons' way.
        const double back = length(glass.centre - scene.centre) + scene.radius + glass.radius;
        e.disc_centre = glass.centre - direction * back;
        e.disc_radius = glass.radius;
        e.axis = direction;
        e.weight = strength * kPi * glass.radius * glass.radius;
        basis(e.axis, &e.across, &e.up);
        return e;
    }
    const Vec3 to_glass = glass.centre - position;
    const double distance = length(to_glass);
    if (range > 0.0 && distance - glass.radius >= range) {
        e.miss = GlassMiss::range_ends_short;
        return e;
    }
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
    if (kind == LightKind::spot) {
        // From outside the sphere its half-angle is under a right angle, as
        // is the outer cone's (the loader's limit): the cone misses the
        // sphere when their axes are at least the two half-angles apart.
        if (e.cos_max > -1.0) {
            const double sin_max = std::sqrt(1.0 - e.cos_max * e.cos_max);
            const double cos_sum = cone.cos_outer * e.cos_max - cone.sin_outer * sin_max;
            if (dot(e.axis, direction) <= cos_sum) {
                e.miss = GlassMiss::cone_misses;
                return e;
            }
        }
        if (cone.cos_outer > e.cos_max) {
            e.axis = direction;
            e.cos_max = cone.cos_outer;
        }
    }
    e.solid_angle = cone_solid_angle(e.cos_max);
    e.weight = strength * e.solid_angle;
    basis(e.axis, &e.across, &e.up);
    return e;
}

EmittedPhoton Light::emit(const Emitter& emitter, double u, double v) const {
    const SineCosine turn = portable_sin_cos(2.0 * kPi * v);
    const Vec3& a = emitter.across;
    const Vec3& b = emitter.up;
    EmittedPhoton photon;
    if (kind == LightKind::directional) {
        // Uniform over the disc: the radius goes as the root of the draw.
        const double r = emitter.disc_radius * std::sqrt(u);
        photon.origin = emitter.disc_centre + a * (r * turn.cos) + b * (r * turn.sin);
        photon.direction = direction;
        photon.power = colour * (intensity * kPi * emitter.disc_radius * emitter.disc_radius);
        return photon;
    }
    // Uniform over the cone's solid angle: uniform in the cosine.
    const double cos_theta = 1.0 - u * (1.0 - emitter.cos_max);
    const double sin_theta = std::sqrt(std::max(0.0, 1.0 - cos_theta * cos_theta));
    photon.origin = position;
    photon.direction = normalize(emitter.axis * cos_theta + a * (sin_theta * turn.cos) +
                                 b * (sin_theta * turn.sin));
    photon.power = colour * (intensity * cone_falloff(photon.direction) * emitter.solid_angle);
    return photon;
}
