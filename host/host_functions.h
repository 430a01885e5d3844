// The host functions the shader calls, each behind a wrapper that calls the
// stored address (see binding.h). Arguments and results pass through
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

// A double from 0 to 1; 0.0 when the host function cannot be bound. The one
// wrapper with a test (see binding.cpp).
inline double host_random() {
    void* fn = bound_host_function(HostFunction::random);
    if (__builtin_expect(fn == nullptr, 0)) {
        fn = bind_host_function(HostFunction::random);
    }
    return fn ? reinterpret_cast<MiRandom>(fn)() : 0.0;
}

// The address of the evaluated value of a connected parameter; null when the
// host function cannot be bound.
inline const void* host_phen_eval(const RenderState* state, const void* parameter) {
    return reinterpret_cast<MiPhenEval>(bound_host_function(HostFunction::phen_eval))(state,
                                                                                      parameter);
}

// Has the host fill `direction`; 0 when the host function cannot be bound.
inline HostBoolean host_refraction_dir(Vector* direction, const RenderState* state, float ior_in,
                                       float ior_out) {
    return reinterpret_cast<MiRefractionDir>(bound_host_function(HostFunction::refraction_dir))(
        direction, state, ior_in, ior_out);
}

// Sends the photon on; 0 when the host function cannot be bound.
inline HostBoolean host_photon_transmission_specular(const Color* energy, const RenderState* state,
                                                     const Vector* direction) {
    return reinterpret_cast<MiPhotonTransmissionSpecular>(
        bound_host_function(HostFunction::photon_transmission_specular))(energy, state, direction);
}
