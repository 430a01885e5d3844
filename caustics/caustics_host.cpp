// SPDX-License-Identifier: Apache-2.0
#include "caustics/caustics_host.h"

#include <cfloat>

#include "caustics/snell.h"
#include "standin/photon_stream.h"

namespace {

// Host records are handed to the shader as RenderStates; the host gets its own
// record back from the address, which is that of its first member.
CausticsState* caustics_state(const RenderState* state) {
    return reinterpret_cast<CausticsState*>(const_cast<RenderState*>(state));
}

// Energy a photon can carry: each channel at least 0 and finite.
bool is_energy(const Color& energy) {
    for (float e : {energy.r, energy.g, energy.b}) {
        if (!(e >= 0.0f && e <= FLT_MAX)) {
            return false;
        }
    }
    return true;
}

Rgb power_of(const Color& energy) {
    return {static_cast<double>(energy.r), static_cast<double>(energy.g),
            static_cast<double>(energy.b)};
}

}  // namespace

PhotonEnd CausticsHost::trace(const EmittedPhoton& photon, double first_draw, uint64_t stream) {
    end_ = PhotonEnd{};
    start_path(&filter_);
    draws_ = 0;
    first_draw_ = first_draw;
    stream_ = stream;
    const SurfaceMet met = next_surface(context_, {photon.origin, photon.direction}, 0.0);
    if (met.kind == SurfaceMet::nothing) {
        end_.outcome = PhotonOutcome::left_scene;
    } else if (met.kind == SurfaceMet::receiver) {
        end_.outcome = PhotonOutcome::absorbed;
    } else {
        const Color energy = {static_cast<float>(photon.power.r),
                              static_cast<float>(photon.power.g),
                              static_cast<float>(photon.power.b), 0.0f};
        meet_glass(nullptr, met, photon.direction, energy);
    }
    return end_;
}

void CausticsHost::meet_glass(const CausticsState* parent, const SurfaceMet& met, Vec3 direction,
                              Color energy) {
    const Triangle& triangle = context_.scene->triangles[met.hit.triangle];
    // Not cleared as a whole: the shader reads only the RenderState's three
    // fields, never the host's bytes around them, and the host sets each of
    // its own.
    CausticsState state;
    state.render.parent_state = parent != nullptr ? &parent->render : nullptr;
    state.render.ray_type = parent == nullptr   ? kRayLightPhoton
                            : parent->reflected ? kRayReflectedPhoton
                                                : kRayTransmittedPhoton;
    state.render.current_shader = &context_.descriptors[triangle.material];
    state.material = triangle.material;
    state.position = met.position;
    state.incoming = direction;
    state.normal = shading_normal(triangle, met.hit);
    state.face = context_.face_normals[met.hit.triangle];
    state.hits = parent != nullptr ? parent->hits + 1 : 1;
    state.reflected = false;
    state.sent_on = false;
    end_.outcome = PhotonOutcome::not_sent_on;
    context_.library->irisfan(
        &energy, &state.render,
        const_cast<irisfan_params*>(&context_.glass->params[triangle.material]));
}

// The photon's own stream: its first draw as the pass prepared it
// (stratified over the photons), then plain draws.
double CausticsHost::random() {
    return draws_++ == 0 ? first_draw_ : next_draw(&stream_);
}

// No parameter of this scene's glass is connected, so a parameter's value is
// the one in its own slot.
const void* CausticsHost::phen_eval(const RenderState*, const void* parameter) {
    return parameter;
}

// Snell's law for the photon's incoming direction at the hit's shading
// normal, with the two indices the shader gives: the side the photon comes
// from first.
HostBoolean CausticsHost::refraction_dir(Vector* direction, const RenderState* state, float ior_in,
                                         float ior_out) {
    CausticsState* s = caustics_state(state);
    Vec3 out;
    const bool refracted =
        refract_direction(s->incoming, facing(s->normal, s->incoming),
                          static_cast<double>(ior_in) / static_cast<double>(ior_out), &out);
    s->reflected = !refracted;
    *direction = {static_cast<float>(out.x), static_cast<float>(out.y), static_cast<float>(out.z)};
    return refracted ? 1 : 0;
}

// Carries the photon on from the surface where the sending state met it, to
// the next surface: the receiver (where it is stored), more glass (where the
// library runs again, nested in this call, as a host does) or nothing.
HostBoolean CausticsHost::photon_transmission_specular(const Color* energy,
                                                       const RenderState* state,
                                                       const Vector* direction) {
    CausticsState* from = caustics_state(state);
    // One photon, one path: a second send from the same state is not followed.
    if (from->sent_on) {
        return 0;
    }
    from->sent_on = true;
    // No host carries such a photon on: it is stopped, and counted as what it
    // is.
    if (!is_energy(*energy)) {
        end_.outcome = PhotonOutcome::bad_energy;
        return 1;
    }
    const Vec3 given = {static_cast<double>(direction->x), static_cast<double>(direction->y),
                        static_cast<double>(direction->z)};
    const double size = length(given);
    // A direction of no length, or not finite, leads nowhere.
    if (!(size > 0.0 && size <= DBL_MAX)) {
        end_.outcome = PhotonOutcome::other;
        return 1;
    }
    const Vec3 along = given * (1.0 / size);
    const SurfaceMet met =
        next_surface(context_, spawn_ray(context_, from->position, from->face, along), 0.0);
    if (met.kind == SurfaceMet::nothing) {
        end_.outcome = PhotonOutcome::left_scene;
        return 1;
    }
    // What the glass lets through, kept apart from the energy the shader
    // sees (glass_filter.h).
    if (!from->reflected) {
        pass_through_surface(&filter_, context_.scene->materials, from->material);
    }
    travel(&filter_, context_.scene->materials, met.hit.distance);
    if (met.kind == SurfaceMet::receiver) {
        end_ = land(context_, met, along, power_of(*energy) * filter_.through);
    } else if (from->hits >= context_.max_glass_hits) {
        end_.outcome = PhotonOutcome::stopped_at_bound;
    } else {
        meet_glass(from, met, along, *energy);
    }
    return 1;
}
