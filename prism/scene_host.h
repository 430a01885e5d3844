// SPDX-License-Identifier: Apache-2.0
// The scene's rendering host: its records, and the tracing of one photon
// through the glass by the loaded library, with the scene as the tracing
// thread's host (standin/host_services.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "irisfan/host_records.h"
#include "prism/photon_stream.h"
#include "prism/scene_geometry.h"
#include "standin/photon_outcome.h"
#include "standin/shader_library.h"

// Ray types of this host. Photons from the light start from a root state of
// their own type; a photon that total internal reflection turned back is sent
// on as a reflected photon, since it passed through no surface.
constexpr int32_t kRayLightPhoton = 1;
constexpr int32_t kRayReflectedPhoton = 2;
constexpr int32_t kRayTransmittedPhoton = kRayTransmitFirst;

// A photon caught by total internal reflection could bounce inside for ever.
constexpr int kMaxGlassHits = 8;

// What the whole run shares, read only: the library, the scene and the glass.
struct SceneSetup {
    const ShaderLibrary* library;
    SceneGeometry geometry;
    irisfan_params params;
    ShaderDescriptor glass;  // connection_offset 0: no parameter is connected
};

// The host's record of a photon at a surface of the glass: the RenderState
// that the shader is handed, then the host's own data, which the shader never
// reads.
struct SceneState {
    RenderState render;
    Vec2 position;   // where the photon meets the face
    Vec2 incoming;   // its unit direction of arrival
    int face;        // which face of the glass it meets
    int hits;        // glass hits of this photon so far, this one included
    bool reflected;  // mi_refraction_dir found total internal reflection here
};
static_assert(std::is_standard_layout_v<SceneState>);
static_assert(offsetof(SceneState, render) == 0, "the shader is handed &render");

// One call of mi_refraction_dir, as the host saw it.
struct RefractionSeen {
    float ior_in;
    float ior_out;
    bool from_outside;  // the photon came from outside the glass
    bool reflected;     // total internal reflection
};

// Whether a photon came through the glass: out of it refracted at two faces
// or more, without total internal reflection, and then landed on the screen
// or passed it by.
inline bool came_through(PhotonOutcome outcome) {
    return outcome == PhotonOutcome::landed || outcome == PhotonOutcome::left_scene;
}

// All the host saw of one photon, from the light to the screen.
struct ScenePhotonTrace {
    double t;  // the first draw the shader took; NaN when it took none
    int draws;
    RefractionSeen refractions[kMaxGlassHits];
    int refraction_count;
    // The path: points[k] to points[k + 1] carries energies[k].
    Vec2 points[kMaxGlassHits + 2];
    Color energies[kMaxGlassHits + 1];
    int point_count;
    // The first that applies of missed_glass, bad_energy, not_sent_on,
    // stopped_at_bound, and for a photon out of the glass lost_tir, other,
    // landed or left_scene.
    PhotonOutcome outcome;
    bool met_tir;
    Vec2 exit_direction;  // as the shader sent it out of the glass
    Color exit_energy;
    bool landed;  // on the screen
    double screen_along;
};

// Sends one white photon of energy (1, 1, 1) from the beam through the glass.
ScenePhotonTrace trace_photon(const SceneSetup& setup, const PhotonDraws& draws);
