// SPDX-License-Identifier: Apache-2.0
// The photon shader irisfan: the dispatch of each photon to the spectral split
// (white) or the re-estimate (coloured).
#include "irisfan/irisfan.h"

#include <cmath>

#include "plugin/colour_ramp.h"
#include "plugin/estimate_position.h"
#include "plugin/host_calls.h"
#include "plugin/ior_at.h"
#include "plugin/photon_entering.h"
#include "plugin/photon_entry.h"
#include "plugin/read_param.h"
#include "plugin/split_energy.h"

namespace {

// 1.0 is the index outside the material.
constexpr float kOutsideIor = 1.0f;

// Only red against green and green against blue are compared; +0 equals -0,
// and a NaN channel is neither less nor greater, so it never makes a photon
// coloured by itself.
bool is_white(const Color& energy) {
    // islessgreater is `<` or `>` in one quiet comparison, false for a NaN.
    return !std::islessgreater(energy.r, energy.g) && !std::islessgreater(energy.g, energy.b);
}

// The index of the side the photon comes from goes first.
inline void refract(Vector* direction, const RenderState* state, float ior) {
    const bool entering = photon_entering(state) != 0;
    host_refraction_dir(direction, state, entering ? kOutsideIor : ior,
                        entering ? ior : kOutsideIor);
}

void send_white_photon(const Color& energy, const RenderState* state,
                       const irisfan_params* params) {
    // All five parameters are read, in block order, before the draw.
    const irisfan_params p = read_params(state, params);

    const double t = host_random();  // Used as returned: never clamped or rounded.
    const float ior = ior_at(p.ior_red, p.ior_magenta, t);

    Vector direction = {0.0f, 0.0f, 0.0f};  // Never hand the host uninitialised bytes.
    refract(&direction, state, ior);

    // The weights and the factor depend on t and the parameters alone, so
    // they come out the same on either side of the refraction call. Worked
    // out after it, they need not be kept across it: t stays where the host's
    // result was stored, and no value on the way to the outgoing energy waits
    // on a reload.
    const Color weights = spectrum_weights(t);
    const float factor = spectrum_boost(t, p.boost_yellow, p.boost_cyan, p.boost_magenta);
    const Color outgoing = split_energy(weights, energy, factor);
    host_photon_transmission_specular(&outgoing, state, &direction);
}

void send_coloured_photon(const Color* energy, const RenderState* state,
                          const irisfan_params* params) {
    const float t = estimate_position(*energy);
    const float ior_red = read_param(state, &params->ior_red);
    const float ior_magenta = read_param(state, &params->ior_magenta);
    const float ior = ior_at(ior_red, ior_magenta, static_cast<double>(t));

    Vector direction = {0.0f, 0.0f, 0.0f};
    refract(&direction, state, ior);

    // The photon goes on with the host's own record: its energy is unchanged.
    host_photon_transmission_specular(energy, state, &direction);
}

}  // namespace

HostBoolean IRISFAN_CALL irisfan_photon(Color* energy, RenderState* state, irisfan_params* params) {
    // Results of host calls are never consulted: the photon is always sent on.
    if (is_white(*energy)) {
        send_white_photon(*energy, state, params);
    } else {
        send_coloured_photon(energy, state, params);
    }
    return 1;
}
