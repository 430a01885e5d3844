// SPDX-License-Identifier: Apache-2.0
// The host functions the shader calls, each behind a wrapper that calls the
// stored address (see binding.h). Arguments and results pass through
// unchanged; pointers to host records are const because the shader never
// writes host memory.
#pragma once

#include <atomic>

#include "irisfan/host_functions.h"
#include "plugin/binding.h"

// The stored address of each host function: a stub (null for mi_random)
// until bound (binding.cpp). Relaxed loads are enough: an address points at
// code, not at data published alongside it.
struct HostFunctionSlots {
    std::atomic<MiRandom> random;
    std::atomic<MiPhenEval> phen_eval;
    std::atomic<MiRefractionDir> refraction_dir;
    std::atomic<MiPhotonTransmissionSpecular> photon_transmission_specular;
};
extern HostFunctionSlots g_host_functions;

// A double from 0 to 1; 0.0 when the host function cannot be bound. The one
// wrapper with a test: mi_random has no stub, because its double comes back
// on the x87 stack, which the library keeps off.
inline double host_random() {
    MiRandom fn = g_host_functions.random.load(std::memory_order_relaxed);
    if (__builtin_expect(fn == nullptr, 0)) {
        fn = reinterpret_cast<MiRandom>(bind_host_function(HostFunction::random));
    }
    return fn ? fn() : 0.0;
}

// The address of the evaluated value of a connected parameter; null when the
// host function cannot be bound.
inline const void* host_phen_eval(const RenderState* state, const void* parameter) {
    return g_host_functions.phen_eval.load(std::memory_order_relaxed)(state, parameter);
}

// Has the host fill `direction`; 0 when the host function cannot be bound.
inline HostBoolean host_refraction_dir(Vector* direction, const RenderState* state, float ior_in,
                                       float ior_out) {
    return g_host_functions.refraction_dir.load(std::memory_order_relaxed)(direction, state, ior_in,
                                                                           ior_out);
}

// Sends the photon on; 0 when the host function cannot be bound.
inline HostBoolean host_photon_transmission_specular(const Color* energy, const RenderState* state,
                                                     const Vector* direction) {
    return g_host_functions.photon_transmission_specular.load(std::memory_order_relaxed)(
        energy, state, direction);
}
