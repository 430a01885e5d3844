// The host functions the shader calls, each behind a wrapper that binds it by
// name on first use (see binding.h). Arguments and results pass through
// unchanged; pointers to host records are const because the shader never
// writes host memory.
#pragma once

#include "abi.h"
#include "binding.h"
#include "host_records.h"

// The host's signatures, as the shader sees them.
using MiRandom = double(IRISFAN_CALL*)();
using MiPhenEval = const void*(IRISFAN_CALL*)(const RenderState* state, const void* parameter);
using MiRefractionDir = HostBoolean(IRISFAN_CALL*)(Vector* direction, const RenderState* state,
                                                   float ior_in, float ior_out);
using MiPhotonTransmissionSpecular = HostBoolean(IRISFAN_CALL*)(const Color* energy,
                                                                const RenderState* state,
                                                                const Vector* direction);

// A double from 0 to 1; 0.0 when the host function cannot be bound.
inline double host_random() {
    auto fn = reinterpret_cast<MiRandom>(bound_host_function(HostFunction::random));
    return fn ? fn() : 0.0;
}

// The address of the evaluated value of a connected parameter; null when the
// host function cannot be bound.
inline const void* host_phen_eval(const RenderState* state, const void* parameter) {
    auto fn = reinterpret_cast<MiPhenEval>(bound_host_function(HostFunction::phen_eval));
    return fn ? fn(state, parameter) : nullptr;
}

// Has the host fill `direction`; 0 when the host function cannot be bound.
inline HostBoolean host_refraction_dir(Vector* direction, const RenderState* state, float ior_in,
                                       float ior_out) {
    auto fn = reinterpret_cast<MiRefractionDir>(bound_host_function(HostFunction::refraction_dir));
    return fn ? fn(direction, state, ior_in, ior_out) : 0;
}

// Sends the photon on; 0 when the host function cannot be bound.
inline HostBoolean host_photon_transmission_specular(const Color* energy, const RenderState* state,
                                                     const Vector* direction) {
    auto fn = reinterpret_cast<MiPhotonTransmissionSpecular>(
        bound_host_function(HostFunction::photon_transmission_specular));
    return fn ? fn(energy, state, direction) : 0;
}
