// SPDX-License-Identifier: Apache-2.0
// The four host functions, exported from the host program where the library
// binds them by name: the one definition in the tree. Each forwards the call
// to the host the calling thread runs, or to the thread's recorder when it
// runs none.
#include "irisfan/host_functions.h"
#include "standin/host_recorder.h"
#include "standin/host_services.h"

namespace {

// A plain pointer: on MinGW the storage of a thread_local object with a
// destructor can be released before that destructor runs.
thread_local HostServices* t_host = nullptr;

HostServices& calling_host() {
    HostServices* host = t_host;
    return host != nullptr ? *host : host_recorder();
}

}  // namespace

HostServices* thread_host() {
    return t_host;
}

ScopedThreadHost::ScopedThreadHost(HostServices* host) : previous_(t_host) {
    t_host = host;
}

ScopedThreadHost::~ScopedThreadHost() {
    t_host = previous_;
}

// The library calls these on the stack it was called on, which a host built by
// another compiler may leave aligned to 4 bytes only (misaligned_stack_test);
// this compiler's code may assume 16, so on 32-bit x86 they realign on entry.
#if defined(__i386__) && defined(__GNUC__)
#define STANDIN_HOST_FUNCTION IRISFAN_EXPORT __attribute__((force_align_arg_pointer))
#else
#define STANDIN_HOST_FUNCTION IRISFAN_EXPORT
#endif

STANDIN_HOST_FUNCTION double IRISFAN_CALL mi_random() {
    return calling_host().random();
}

STANDIN_HOST_FUNCTION const void* IRISFAN_CALL mi_phen_eval(const RenderState* state,
                                                            const void* parameter) {
    return calling_host().phen_eval(state, parameter);
}

STANDIN_HOST_FUNCTION HostBoolean IRISFAN_CALL mi_refraction_dir(Vector* direction,
                                                                 const RenderState* state,
                                                                 float ior_in, float ior_out) {
    return calling_host().refraction_dir(direction, state, ior_in, ior_out);
}

STANDIN_HOST_FUNCTION HostBoolean IRISFAN_CALL mi_photon_transmission_specular(
    const Color* energy, const RenderState* state, const Vector* direction) {
    return calling_host().photon_transmission_specular(energy, state, direction);
}

// Each has the signature the library binds it by: a pointer to it converts to
// the contract's type only when the two are the same.
namespace {
[[maybe_unused]] constexpr MiRandom kRandom = &mi_random;
[[maybe_unused]] constexpr MiPhenEval kPhenEval = &mi_phen_eval;
[[maybe_unused]] constexpr MiRefractionDir kRefractionDir = &mi_refraction_dir;
[[maybe_unused]] constexpr MiPhotonTransmissionSpecular kPhotonTransmissionSpecular =
    &mi_photon_transmission_specular;
}  // namespace
