// SPDX-License-Identifier: Apache-2.0
// The stand-in host's four host functions, exported from the host program as a
// rendering host exports them. Each call is recorded with its arguments, and
// the results are scripted. Every thread has its own recorder, so threads can
// send photons at once, each with its own script.
#pragma once

#include <deque>
#include <map>
#include <vector>

#include "irisfan/abi.h"
#include "irisfan/host_records.h"

enum class HostCallKind { random, phen_eval, refraction_dir, photon_transmission_specular };

struct HostCall {
    HostCallKind kind;
    const RenderState* state = nullptr;
    double random_result = 0.0;              // mi_random: what it returned
    const void* parameter = nullptr;         // mi_phen_eval: the parameter's address
    const void* phen_eval_result = nullptr;  // mi_phen_eval: the address it returned
    Vector* direction = nullptr;             // mi_refraction_dir: the record to fill
    float ior_in = 0.0f;                     // mi_refraction_dir
    float ior_out = 0.0f;                    // mi_refraction_dir
    const Color* energy = nullptr;           // mi_photon_transmission_specular
    Color energy_value{};                    // what that record held during the call
    const Vector* sent_direction = nullptr;  // mi_photon_transmission_specular
    Vector direction_value{};                // what that record held during the call
};

struct HostScript {
    // mi_random returns these in order, then `random_when_empty`.
    std::deque<double> random_results;
    double random_when_empty = 0.5;
    // mi_phen_eval returns the address of the mapped value for a parameter
    // address, else `phen_eval_default` (which may be null).
    std::map<const void*, float> phen_eval_values;
    const void* phen_eval_default = nullptr;
    // mi_refraction_dir returns `refraction_result` and, when
    // `refraction_writes`, fills the direction with `refraction_direction`.
    HostBoolean refraction_result = 1;
    bool refraction_writes = true;
    Vector refraction_direction = {0.25f, -0.5f, 0.75f};
};

struct HostRecorder {
    HostScript script;
    std::vector<HostCall> calls;
};

// This thread's recorder.
HostRecorder& host_recorder();

// Clears this thread's calls and script.
void reset_host_recorder();

// The host function's name, as the library binds it.
const char* host_call_name(HostCallKind kind);

// The library calls these on the stack it was called on, which a host built by
// another compiler may leave aligned to 4 bytes only (misaligned_stack_test);
// this compiler's code may assume 16, so on 32-bit x86 they realign on entry.
#if defined(__i386__) && defined(__GNUC__)
#define STANDIN_HOST_FUNCTION IRISFAN_EXPORT __attribute__((force_align_arg_pointer))
#else
#define STANDIN_HOST_FUNCTION IRISFAN_EXPORT
#endif

STANDIN_HOST_FUNCTION double IRISFAN_CALL mi_random();
STANDIN_HOST_FUNCTION const void* IRISFAN_CALL mi_phen_eval(const RenderState* state,
                                                            const void* parameter);
STANDIN_HOST_FUNCTION HostBoolean IRISFAN_CALL mi_refraction_dir(Vector* direction,
                                                                 const RenderState* state,
                                                                 float ior_in, float ior_out);
STANDIN_HOST_FUNCTION HostBoolean IRISFAN_CALL mi_photon_transmission_specular(
    const Color* energy, const RenderState* state, const Vector* direction);
