// SPDX-License-Identifier: Apache-2.0
// What tracing one photon needs, whoever refracts it (the library or, for the
// spectral reference, the host): the scene, read only by every thread, and
// the step from one surface to the next.
#pragma once

#include "caustics/render_context.h"
#include "standin/photon_outcome.h"

// How one photon ended and, when it landed, where and how: the receiver's
// geometric normal turned towards it, and the way it travelled.
struct PhotonEnd {
    PhotonOutcome outcome;
    Vec3 position;
    Rgb power;
    Vec3 normal;
    Vec3 direction;
};

struct SurfaceMet {
    enum Kind { nothing, receiver, glass } kind;
    Hit hit;
    Vec3 position;
};

// The first surface along the ray past `t_min`.
SurfaceMet next_surface(const RenderContext& context, const Ray& ray, double t_min);

// The end of a photon that met the receiver after passing glass.
PhotonEnd land(const RenderContext& context, const SurfaceMet& met, Vec3 direction, Rgb power);
