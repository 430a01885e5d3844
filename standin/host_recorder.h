// SPDX-License-Identifier: Apache-2.0
// The recorder: the host of a thread that runs no other (host_services.h).
// Each call is recorded with its arguments, and the results are scripted.
// Every thread has its own recorder, so threads can send photons at once, each
// with its own script.
#pragma once

#include <deque>
#include <map>
#include <vector>

#include "irisfan/host_functions.h"
#include "irisfan/host_records.h"
#include "standin/host_services.h"

struct HostCall {
    HostFunction kind;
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

struct HostRecorder final : HostServices {
    HostScript script;
    std::vector<HostCall> calls;

    double random() override;
    const void* phen_eval(const RenderState* state, const void* parameter) override;
    HostBoolean refraction_dir(Vector* direction, const RenderState* state, float ior_in,
                               float ior_out) override;
    HostBoolean photon_transmission_specular(const Color* energy, const RenderState* state,
                                             const Vector* direction) override;
};

// This thread's recorder.
HostRecorder& host_recorder();

// Clears this thread's calls and script.
void reset_host_recorder();
