// SPDX-License-Identifier: Apache-2.0
#include "prism/scene_host.h"

#include <cfloat>
#include <cmath>

#include "glass/snell.h"
#include "standin/host_services.h"

namespace {

// How far a photon that misses the screen is drawn: well past the picture.
constexpr double kFarAway = 50.0;

// Host records are handed to the shader as RenderStates; the host gets its own
// record back from the address, which is that of its first member.
SceneState* scene_state(const RenderState* state) {
    return reinterpret_cast<SceneState*>(const_cast<RenderState*>(state));
}

void add_point(ScenePhotonTrace* trace, Vec2 point) {
    if (trace->point_count < kMaxGlassHits + 2) {
        trace->points[trace->point_count++] = point;
    }
}

// The photon is out of the glass for good: it lands on the screen or is lost.
void leave_scene(ScenePhotonTrace* trace, const SceneGeometry& scene, Vec2 from, Vec2 direction) {
    Vec2 landing;
    trace->landed = screen_hit(scene, from, direction, &landing, &trace->screen_along);
    add_point(trace, trace->landed ? landing : from + direction * kFarAway);
}

// Energy a photon can carry: each channel at least 0 and finite.
bool is_energy(const Color& energy) {
    const float channels[3] = {energy.r, energy.g, energy.b};
    for (float e : channels) {
        if (!(e >= 0.0f && e <= FLT_MAX)) {
            return false;
        }
    }
    return true;
}

// A photon out of the glass for good: what its path through the glass comes to.
PhotonOutcome outcome_out_of_glass(const ScenePhotonTrace& trace) {
    if (trace.met_tir) {
        return PhotonOutcome::lost_tir;
    }
    if (trace.refraction_count < 2 || !std::isfinite(trace.exit_direction.x) ||
        !std::isfinite(trace.exit_direction.y)) {
        return PhotonOutcome::other;
    }
    return trace.landed ? PhotonOutcome::landed : PhotonOutcome::left_scene;
}

// Where the photon goes next, with `energy`, from the state that sends it on.
void carry_on(const SceneSetup& setup, ScenePhotonTrace* trace, const SceneState& from,
              Vec2 direction, const Color& energy) {
    // No host carries such a photon on: it is stopped, and counted as what it
    // is, whatever mi_refraction_dir made of the indices that came with it.
    if (!is_energy(energy)) {
        trace->outcome = PhotonOutcome::bad_energy;
        return;
    }
    // A library that sent a photon on more than once would overrun the path.
    if (trace->point_count - 1 <= kMaxGlassHits) {
        trace->energies[trace->point_count - 1] = energy;
    }
    if (from.reflected) {
        trace->met_tir = true;
    }

    GlassHit hit;
    if (!next_glass_hit(setup.geometry, from.position, direction, from.face, &hit)) {
        trace->exit_direction = direction;
        trace->exit_energy = energy;
        leave_scene(trace, setup.geometry, from.position, direction);
        trace->outcome = outcome_out_of_glass(*trace);
        return;
    }
    add_point(trace, hit.point);
    if (from.hits >= kMaxGlassHits) {
        trace->outcome = PhotonOutcome::stopped_at_bound;
        return;
    }

    SceneState next{};
    next.render.parent_state = &from.render;
    next.render.ray_type = from.reflected ? kRayReflectedPhoton : kRayTransmittedPhoton;
    next.render.current_shader = &setup.glass;
    next.position = hit.point;
    next.incoming = direction;
    next.face = hit.face;
    next.hits = from.hits + 1;
    trace->outcome = PhotonOutcome::not_sent_on;
    Color carried = energy;
    setup.library->irisfan(&carried, &next.render, const_cast<irisfan_params*>(&setup.params));
}

// The host of the thread while it traces one photon. The host functions take
// no photon argument, so the photon is found in the host.
struct PhotonHost final : HostServices {
    const SceneSetup* setup;
    PhotonDraws draws;
    ScenePhotonTrace* trace;

    PhotonHost(const SceneSetup* s, const PhotonDraws& d, ScenePhotonTrace* t)
        : setup(s), draws(d), trace(t) {}
    double random() override;
    const void* phen_eval(const RenderState* state, const void* parameter) override;
    HostBoolean refraction_dir(Vector* direction, const RenderState* state, float ior_in,
                               float ior_out) override;
    HostBoolean photon_transmission_specular(const Color* energy, const RenderState* state,
                                             const Vector* direction) override;
};

}  // namespace

// The photon's own stream: its first draw as prepared (stratified or not),
// then plain draws.
double PhotonHost::random() {
    const int draw = trace->draws++;
    if (draw == 0) {
        trace->t = draws.first;
        return draws.first;
    }
    return next_draw(&draws.state);
}

// No parameter of this scene's glass is connected, so a parameter's value is
// the one in its own slot.
const void* PhotonHost::phen_eval(const RenderState*, const void* parameter) {
    return parameter;
}

// Snell's law for the photon's incoming direction at the face's normal, with
// the two indices the shader gives: the side the photon comes from first.
HostBoolean PhotonHost::refraction_dir(Vector* direction, const RenderState* state, float ior_in,
                                       float ior_out) {
    SceneState* s = scene_state(state);
    const Vec2 outward = setup->geometry.faces[s->face].outward;
    const bool from_outside = dot(s->incoming, outward) < 0.0;
    Vec2 out;
    const bool refracted =
        refract_direction(s->incoming, from_outside ? outward : -outward,
                          static_cast<double>(ior_in) / static_cast<double>(ior_out), &out);
    s->reflected = !refracted;
    *direction = {static_cast<float>(out.x), static_cast<float>(out.y), 0.0f};
    if (trace->refraction_count < kMaxGlassHits) {
        trace->refractions[trace->refraction_count++] = {ior_in, ior_out, from_outside, !refracted};
    }
    return refracted ? 1 : 0;
}

// Carries the photon on along the direction, from the face where the sending
// state met it.
HostBoolean PhotonHost::photon_transmission_specular(const Color* energy, const RenderState* state,
                                                     const Vector* direction) {
    const Vec2 along =
        normalised({static_cast<double>(direction->x), static_cast<double>(direction->y)});
    carry_on(*setup, trace, *scene_state(state), along, *energy);
    return 1;
}

ScenePhotonTrace trace_photon(const SceneSetup& setup, const PhotonDraws& draws) {
    ScenePhotonTrace trace{};
    trace.t = NAN;
    PhotonHost host(&setup, draws, &trace);
    const ScopedThreadHost scope(&host);

    const SceneGeometry& scene = setup.geometry;
    const Vec2 start =
        scene.beam_centre + scene.beam_across * ((draws.across - 0.5) * scene.beam_width);
    Color energy = {1.0f, 1.0f, 1.0f, 0.0f};
    add_point(&trace, start);
    trace.energies[0] = energy;

    GlassHit hit;
    if (!next_glass_hit(scene, start, scene.beam_direction, kNoFace, &hit)) {
        trace.outcome = PhotonOutcome::missed_glass;
        leave_scene(&trace, scene, start, scene.beam_direction);
    } else {
        add_point(&trace, hit.point);
        SceneState root{};
        root.render.ray_type = kRayLightPhoton;
        root.render.current_shader = &setup.glass;
        root.position = hit.point;
        root.incoming = scene.beam_direction;
        root.face = hit.face;
        root.hits = 1;
        trace.outcome = PhotonOutcome::not_sent_on;
        setup.library->irisfan(&energy, &root.render, const_cast<irisfan_params*>(&setup.params));
    }
    return trace;
}
