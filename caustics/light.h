// SPDX-License-Identifier: Apache-2.0
// A light of the scene, as KHR_lights_punctual has it (candela for point and
// spot lights, lux for directional ones), and everything each kind does: the
// light it sends a point, how it falls off, and the photons it sends the
// glass. What a spot's cone fixes is worked out once, when the cone is made.
#pragma once

#include "caustics/bounds3.h"
#include "glass/rgb.h"

enum class LightKind { directional, spot, point };
// Each kind's name in KHR_lights_punctual's "type", indexed by LightKind.
constexpr const char* kLightTypeNames[] = {"directional", "spot", "point"};

// A spot's cone: its half-angles in radians, and what the light works with.
// Made by spot_cone, so that they never disagree.
struct SpotCone {
    double inner;
    double outer;
    double cos_inner;
    double cos_outer;
    double sin_outer;
};

SpotCone spot_cone(double inner, double outer);

struct Light;

// Why a light sends no photon at the glass: none of its photons could ever
// be a caustic one.
enum class GlassMiss {
    none,              // it sends photons at the glass
    no_light,          // of no intensity or colour
    cone_misses,       // a spot whose cone misses the glass's sphere
    range_ends_short,  // its range ends before the glass's sphere
};

// How one light sends its photons at the glass: only there, since the camera
// pass takes direct light itself. A point or spot light sends them into the
// cone of directions that holds the glass's sphere; a directional light from
// a disc that covers it.
struct Emitter {
    const Light* light = nullptr;
    // Point and spot: directions within the cone about `axis` whose cosine
    // is at least `cos_max`, of solid angle `solid_angle`. Directional: from
    // the disc about `disc_centre` at right angles to the light's direction.
    Vec3 axis;
    // Two unit vectors at right angles to `axis` and to each other, that
    // each photon's direction or place on the disc is built from.
    Vec3 across;
    Vec3 up;
    double cos_max = 1.0;
    double solid_angle = 0.0;
    Vec3 disc_centre;
    double disc_radius = 0.0;
    // The power it sends that way, white counted as 1, at most: the share of
    // the photons it gets; 0 when it misses the glass.
    double weight = 0.0;
    GlassMiss miss = GlassMiss::none;
};

struct EmittedPhoton {
    Vec3 origin;
    Vec3 direction;  // unit
    // The light's radiant quantity over the sampling density: intensity x
    // solid angle for a point or spot light, illuminance x disc area for a
    // directional one. N photons that each carry 1/N of it land with a
    // density whose sum over an area, over the area, is the irradiance there:
    // through clear glass, I cos(theta) / r^2 of a point light and E cos(theta)
    // of a directional one.
    Rgb power;
};

// The light's way to a point, and what it brings there before the cosine.
struct LightArrival {
    Vec3 towards;  // unit, from the point to the light
    // Illuminance on a surface facing the light: intensity over the distance
    // squared, with the spot's cone and the range, for point and spot lights;
    // the illuminance itself for a directional one.
    double strength;
    // The shadow ray's way, from where it starts to the light, and how far
    // it goes: infinitely far for a directional light.
    Vec3 shadow_direction;
    double shadow_length;
};

struct Light {
    LightKind kind = LightKind::point;
    Vec3 position;              // point and spot
    Vec3 direction{0, 0, -1};   // unit, the way the light travels; spot and directional
    Rgb colour{1.0, 1.0, 1.0};  // linear
    double intensity = 1.0;
    SpotCone cone = spot_cone(0.0, 0.7853981633974483);  // spot only
    double range = 0.0;                                  // 0: no limit
    int index = -1;  // in the file's lights; -1 for one that frames the scene

    // The share of its intensity it sends along the unit direction `towards`,
    // as the lights' glTF extension recommends: for a spot, 1 within the
    // inner cone, 0 beyond the outer, and between them the square of a ramp
    // linear in the angle's cosine; 1 for the others.
    double cone_falloff(Vec3 towards) const;
    // The share left at `distance` by the range: 1 with no range, falling
    // smoothly to 0 at the range (the inverse square law is apart from it).
    // A directional light has no distance to fall off over: 1.
    double range_falloff(double distance) const;
    // The share a photon of it keeps where it lands at `point`, by the
    // distance it lit across, as its direct light there does.
    double landing_falloff(Vec3 point) const;

    // The light's way to `point`, its shadow ray starting at `shadow_start`
    // (just off the surface); false when it has none (either is the light's
    // own position).
    bool arrival(Vec3 point, Vec3 shadow_start, LightArrival* arrival) const;

    // How it sends its photons at the glass's sphere, from outside the
    // scene's.
    Emitter emitter(const Sphere& glass, const Sphere& scene) const;
    // Its photon at draws u and v in [0, 1), sent as `emitter` says.
    EmittedPhoton emit(const Emitter& emitter, double u, double v) const;
};
