// SPDX-License-Identifier: Apache-2.0
#include "caustics/wavelength_photon.h"

#include <vector>

#include "caustics/snell.h"
#include "glass/wavelength_colour.h"

// Follows a photon of one wavelength from surface to surface until it leaves the scene, reaches a
// receiver or meets too much glass. Each turn of the loop finds the next surface, charges the
// filter for the distance, then ends the path or sends on a new ray. The filter holds the state
// between turns: which glasses the photon is inside and how much light has come through.
PhotonEnd trace_wavelength_photon(const RenderContext& context, const EmittedPhoton& photon,
                                  double wavelength_nm, GlassFilter* filter) {
    // wavelength_colour averages to white over the spectrum the pass draws
    // the wavelengths from, so a white light's photons sum to white.
    const Rgb colour = wavelength_colour(wavelength_nm);
    const Rgb power = photon.power * colour;
    const std::vector<Material>& materials = context.scene->materials;
    start_path(filter);
    Ray ray{photon.origin, photon.direction};
    for (int hits = 0;; ++hits) {
        const SurfaceMet met = next_surface(context, ray, 0.0);
        if (met.kind == SurfaceMet::nothing) {
            return {PhotonOutcome::left_scene, {}, {}, {}, {}};
        }
        // Comes before the receiver test, so that the last stretch also counts in filter->through.
        travel(filter, materials, met.hit.distance);
        if (met.kind == SurfaceMet::receiver) {
            return hits == 0 ? PhotonEnd{PhotonOutcome::absorbed, {}, {}, {}, {}}
                             : land(context, met, ray.direction, power * filter->through);
        }
        // With a bound of 8, eight glass surfaces are passed and the ninth ends the path.
        if (hits >= context.max_glass_hits) {
            return {PhotonOutcome::stopped_at_bound, {}, {}, {}, {}};
        }
        const Triangle& triangle = context.scene->triangles[met.hit.triangle];
        const double n =
            refractive_index(context.glass->dispersions[triangle.material], wavelength_nm);
        const bool entering = !is_inside(*filter, triangle.material);
        const Vec3 normal = facing(shading_normal(triangle, met.hit), ray.direction);
        Vec3 out;
        // Without refraction the photon stays on its side, so the filter's record must not change.
        if (refract_direction(ray.direction, normal, entering ? 1.0 / n : n, &out)) {
            pass_through_surface(filter, materials, triangle.material);
        }
        ray = spawn_ray(context, met.position, context.face_normals[met.hit.triangle],
                        normalize(out));
    }
}
