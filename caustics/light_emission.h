// SPDX-License-Identifier: Apache-2.0
// How the lights send their photons: only at the glass, since the camera pass
// takes direct light itself. A point or spot light sends them into the cone
// of directions that holds the glass's bounding sphere; a directional light
// from a disc that covers it.
#pragma once

#include "caustics/scene.h"
#include "caustics/vec3.h"

struct Sphere {
    Vec3 centre;
    double radius = 0.0;
};

// The sphere about the box of the glass triangles' corners; false when the
// scene has no glass.
bool glass_bounds(const Scene& scene, Sphere* bounds);
// The same about all the triangles.
Sphere scene_bounds(const Scene& scene);

// How one light sends its photons.
struct Emitter {
    const Light* light = nullptr;
    // Point and spot: directions within the cone about `axis` whose cosine
    // is at least `cos_max`, of solid angle `solid_angle`. Directional: from
    // the disc about `disc_centre` at right angles to the light's direction.
    Vec3 axis;
    double cos_max = 1.0;
    double solid_angle = 0.0;
    Vec3 disc_centre;
    double disc_radius = 0.0;
    // The power it sends that way, white counted as 1, at most: the share of
    // the photons it gets.
    double weight = 0.0;
};

Emitter make_emitter(const Light& light, const Sphere& glass, const Sphere& scene);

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

// The photon at draws u and v in [0, 1).
EmittedPhoton emit_photon(const Emitter& emitter, double u, double v);
