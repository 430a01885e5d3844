// SPDX-License-Identifier: Apache-2.0
#include "caustics/photon_path.h"

#include <cfloat>

#include "caustics/snell.h"

// Steps a photon to its next surface and ends it on a receiver: next_surface sorts the nearest hit
// by its triangle's material, and land turns a receiver hit into the photon's end.
SurfaceMet next_surface(const RenderContext& context, const Ray& ray, double t_min) {
    SurfaceMet met{};
    if (!nearest_hit(context.bvh, ray, t_min, DBL_MAX, &met.hit)) {
        met.kind = SurfaceMet::nothing;
        return met;
    }
    const Triangle& triangle = context.scene->triangles[met.hit.triangle];
    met.kind = context.scene->materials[triangle.material].glass ? SurfaceMet::glass
                                                                 : SurfaceMet::receiver;
    met.position = ray.origin + ray.direction * met.hit.distance;
    return met;
}

// `met` must hold a real hit, as its triangle index picks the normal.
PhotonEnd land(const RenderContext& context, const SurfaceMet& met, Vec3 direction, Rgb power) {
    const Vec3 normal = facing(context.face_normals[met.hit.triangle], direction);
    return {PhotonOutcome::landed, met.position, power, normal, direction};
}
