// SPDX-License-Identifier: Apache-2.0
// The four host functions, exported from the host program where the library
// binds them by name: the one definition for every host but the bench
// (bench/bench_host.h says why). Each forwards the call to the host the
// calling thread runs, or to the thread's recorder when it runs none.
#include "standin/host_recorder.h"
#include "standin/host_services.h"

namespace {

// The host of a thread that runs no other: the thread's recorder. Standing in
// for null, it keeps a test and a call out of every host function.
struct RecorderHost final : HostServices {
    double random() override { return host_recorder().random(); }
    const void* phen_eval(const RenderState* state, const void* parameter) override {
        return host_recorder().phen_eval(state, parameter);
    }
    HostBoolean refraction_dir(Vector* direction, const RenderState* state, float ior_in,
                               float ior_out) override {
        return host_recorder().refraction_dir(direction, state, ior_in, ior_out);
    }
    HostBoolean photon_transmission_specular(const Color* energy, const RenderState* state,
                                             const Vector* direction) override {
        return host_recorder().photon_transmission_specular(energy, state, direction);
    }
};
RecorderHost g_recorder_host;

// A plain pointer: on MinGW the storage of a thread_local object with a
// destructor can be released before that destructor runs.
thread_local HostServices* t_host = &g_recorder_host;

}  // namespace

HostServices* thread_host() {
    return t_host == &g_recorder_host ? nullptr : t_host;
}

ScopedThreadHost::ScopedThreadHost(HostServices* host) : previous_(thread_host()) {
    t_host = host != nullptr ? host : &g_recorder_host;
}

ScopedThreadHost::~ScopedThreadHost() {
    t_host = previous_ != nullptr ? previous_ : &g_recorder_host;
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
    return t_host->random();
}

STANDIN_HOST_FUNCTION const void* IRISFAN_CALL mi_phen_eval(const RenderState* state,
                                                            const void* parameter) {
    return t_host->phen_eval(state, parameter);
}

STANDIN_HOST_FUNCTION HostBoolean IRISFAN_CALL mi_refraction_dir(Vector* direction,
                                                                 const RenderState* state,
                                                                 float ior_in, float ior_out) {
    return t_host->refraction_dir(direction, state, ior_in, ior_out);
}

STANDIN_HOST_FUNCTION HostBoolean IRISFAN_CALL mi_photon_transmission_specular(
    const Color* energy, const RenderState* state, const Vector* direction) {
    return t_host->photon_transmission_specular(energy, state, direction);
}

// Last, after the definitions it checks.
#include "standin/host_function_signatures.h"
