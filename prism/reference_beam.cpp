// SPDX-License-Identifier: Apache-2.0
#include "prism/reference_beam.h"

#include "glass/snell.h"
#include "glass/wavelength_colour.h"
#include "prism/photon_stream.h"

namespace {

// How far a photon that misses the screen is drawn: well past the picture.
constexpr double kFarAway = 50.0;

// Any constant unlike the white beam's seeding keeps the streams apart.
constexpr uint64_t kReferenceStreams = 0x5245464552454E43ull;

// The array fits the longest path exactly: the start, then either kMaxGlassHits + 1 meetings with
// the glass, or at most kMaxGlassHits meetings and the point where the photon ends.
void add_point(ReferenceTrace* trace, Vec2 point) {
    if (trace->point_count < kMaxGlassHits + 2) {
        trace->points[trace->point_count++] = point;
    }
}

void leave_scene(ReferenceTrace* trace, const SceneGeometry& scene, Vec2 from, Vec2 direction) {
    Vec2 landing;
    trace->landed = screen_hit(scene, from, direction, &landing, &trace->screen_along);
    add_point(trace, trace->landed ? landing : from + direction * kFarAway);
}

}  // namespace

ReferenceDraws reference_draws(uint64_t seed, uint64_t index, uint64_t count) {
    // The stream depends on the seed and index alone, so any thread can draw for any photon. The
    // order of the two draws below matters: swapping them would change every photon of a given
    // seed.
    uint64_t state = photon_stream(seed ^ kReferenceStreams, index);
    ReferenceDraws draws{};
    draws.across = next_draw(&state);
    const double u = next_draw(&state);
    draws.wavelength_nm = kSpectrumFirst_nm +
                          (kSpectrumLast_nm - kSpectrumFirst_nm) * stratified_draw(index, u, count);
    return draws;
}

ReferenceTrace trace_reference_photon(const SceneGeometry& scene, const Dispersion& glass,
                                      double wavelength_nm, double across) {
    ReferenceTrace trace{};
    trace.wavelength_nm = wavelength_nm;
    trace.colour = wavelength_colour(wavelength_nm);
    const double n = refractive_index(glass, wavelength_nm);

    // An `across` of 0.5 is the beam's centre; 0 and 1 are its edges, half a width to either side.
    Vec2 position = scene.beam_centre + scene.beam_across * ((across - 0.5) * scene.beam_width);
    Vec2 direction = scene.beam_direction;
    add_point(&trace, position);
    int face = kNoFace;
    bool inside = false;
    for (int hits = 0;; ++hits) {
        GlassHit hit;
        if (!next_glass_hit(scene, position, direction, face, &hit)) {
            trace.exit_direction = direction;
            leave_scene(&trace, scene, position, direction);
            // The order of the tests decides: a photon that met total reflection counts as
            // lost_tir even if it then reaches the screen, though `landed` still says that it did.
            trace.outcome = hits == 0       ? PhotonOutcome::missed_glass
                            : trace.met_tir ? PhotonOutcome::lost_tir
                            : trace.landed  ? PhotonOutcome::landed
                                            : PhotonOutcome::left_scene;
            return trace;
        }
        add_point(&trace, hit.point);
        // Tested after the point is added, so the path ends on the glass. This last meeting is not
        // in refraction_count, and the test is what bounds the loop.
        if (hits == kMaxGlassHits) {
            trace.outcome = PhotonOutcome::stopped_at_bound;
            return trace;
        }
        // Snell's law from the side the photon comes from: 1/n going in, n
        // coming out; total internal reflection keeps it inside.
        const Vec2 outward = scene.faces[hit.face].outward;
        Vec2 out;
        const bool refracted =
            refract_direction(direction, inside ? -outward : outward, inside ? n : 1.0 / n, &out);
        ++trace.refraction_count;
        trace.met_tir = trace.met_tir || !refracted;
        // Only refraction crosses the surface; after a reflection the photon is on the same side,
        // and the next meeting again uses n and the reversed normal.
        inside = refracted ? !inside : inside;
        position = hit.point;
        direction = out;
        face = hit.face;
    }
}

// Traces just the beam's central ray at the two ends of the spectrum, so the answer for the
// wavelengths between rests on the index changing steadily from one end to the other. `failing_nm`
// is written only when the result is false.
bool reference_gets_through(const SceneGeometry& scene, const Dispersion& glass,
                            double* failing_nm) {
    for (double nm : {kSpectrumFirst_nm, kSpectrumLast_nm}) {
        const ReferenceTrace trace = trace_reference_photon(scene, glass, nm, 0.5);
        // Exactly two meetings means in at one face and out at the next, with no reflection
        // between.
        if (!came_through(trace.outcome) || trace.refraction_count != 2) {
            *failing_nm = nm;
            return false;
        }
    }
    return true;
}
