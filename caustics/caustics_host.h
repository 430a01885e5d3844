// SPDX-License-Identifier: Apache-2.0
// The 3-D scene's rendering host: one photon traced through the glass by the
// loaded library, which calls back into the host (through the stand-in
// host's exported functions) for its draws, its refraction and to send the
// photon on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "caustics/glass_filter.h"
#include "caustics/light.h"
#include "caustics/photon_path.h"
#include "standin/host_services.h"

// Ray types of this host. A photon from a light meets the glass first in a
// root state of its own type; one sent on through a surface is transmitted;
// one that total internal reflection turned back is sent on as reflected,
// since it passed through no surface.
constexpr int32_t kRayLightPhoton = 1;
constexpr int32_t kRayReflectedPhoton = 2;
constexpr int32_t kRayTransmittedPhoton = kRayTransmitFirst;

// The host's record of a photon at a surface of glass: the RenderState that
// the shader is handed, then the host's own data, which the shader never
// reads.
struct CausticsState {
    RenderState render;
    Vec3 position;      // where the photon meets the surface
    Vec3 incoming;      // its unit direction of arrival
    Vec3 normal;        // the surface's unit shading normal there, as the mesh has it
    Vec3 face;          // its geometric unit normal, which rays spawned there leave by
    uint32_t material;  // the glass's
    int hits;           // glass hits of this photon so far, this one included
    bool reflected;     // mi_refraction_dir found total internal reflection here
    bool sent_on;       // the shader sent the photon on from here
};
static_assert(std::is_standard_layout_v<CausticsState>);
static_assert(offsetof(CausticsState, render) == 0, "the shader is handed &render");

// One thread's host. Install it for the thread with ScopedThreadHost, then
// trace its photons one at a time.
class CausticsHost final : public HostServices {
  public:
    explicit CausticsHost(const RenderContext& context) : context_(context) {}

    // Traces the photon: `first_draw` is the shader's first mi_random, and
    // `stream` the photon's own stream for any further one.
    PhotonEnd trace(const EmittedPhoton& photon, double first_draw, uint64_t stream);

    double random() override;
    const void* phen_eval(const RenderState* state, const void* parameter) override;
    HostBoolean refraction_dir(Vector* direction, const RenderState* state, float ior_in,
                               float ior_out) override;
    HostBoolean photon_transmission_specular(const Color* energy, const RenderState* state,
                                             const Vector* direction) override;

  private:
    // Runs the library at the glass surface `met`, the photon arriving along
    // `direction` with `energy`, sent by `parent` (null: from the light).
    void meet_glass(const CausticsState* parent, const SurfaceMet& met, Vec3 direction,
                    Color energy);

    const RenderContext& context_;
    // The photon being traced.
    PhotonEnd end_{};
    GlassFilter filter_;
    int draws_ = 0;
    double first_draw_ = 0.0;
    uint64_t stream_ = 0;
};
