// SPDX-License-Identifier: Apache-2.0
// What tracing one photon needs, whoever refracts it (the library or, for the
// spectral reference, the host): the scene, read only by every thread, and
// the step from one surface to the next.
#pragma once

#include <cstdint>
#include <vector>

#include "caustics/bvh.h"
#include "caustics/scene.h"
#include "glass/dispersion.h"
#include "irisfan/host_records.h"
#include "irisfan/params.h"
#include "standin/photon_outcome.h"
#include "standin/shader_library.h"

struct PassSetup {
    const ShaderLibrary* library;
    const Scene* scene;
    const Bvh* bvh;
    // One per material: the descriptor the library runs it by (connection
    // offset 0: no parameter is connected), its parameters and its index at
    // each wavelength. Only the glass materials' are used.
    std::vector<ShaderDescriptor> descriptors;
    std::vector<irisfan_params> params;
    std::vector<Dispersion> dispersions;
    // A ray that leaves a surface ignores hits nearer than this, so that it
    // does not meet that surface again through rounding.
    double leave_distance;
    int max_glass_hits;
};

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
SurfaceMet next_surface(const PassSetup& setup, const Ray& ray, double t_min);

// The end of a photon that met the receiver after passing glass.
PhotonEnd land(const PassSetup& setup, const SurfaceMet& met, Vec3 direction, Rgb power);
