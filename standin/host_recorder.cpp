// SPDX-License-Identifier: Apache-2.0
#include "standin/host_recorder.h"

#include <memory>
#include <mutex>

#include "standin/definedness.h"

HostRecorder& host_recorder() {
    // Each thread's recorder lives until the program ends rather than dying
    // with its thread: on MinGW the storage of a thread_local object can be
    // released before its destructor runs at thread exit, so only a plain
    // pointer is thread_local.
    thread_local HostRecorder* recorder = nullptr;
    if (recorder == nullptr) {
        static std::mutex mutex;
        static std::vector<std::unique_ptr<HostRecorder>> recorders;
        std::lock_guard<std::mutex> lock(mutex);
        recorders.push_back(std::make_unique<HostRecorder>());
        recorder = recorders.back().get();
    }
    return *recorder;
}

void reset_host_recorder() {
    host_recorder() = HostRecorder{};
}

double HostRecorder::random() {
    HostCall call{HostFunction::random};
    if (script.random_results.empty()) {
        call.random_result = script.random_when_empty;
    } else {
        call.random_result = script.random_results.front();
        script.random_results.pop_front();
    }
    calls.push_back(call);
    return call.random_result;
}

const void* HostRecorder::phen_eval(const RenderState* state, const void* parameter) {
    STANDIN_CHECK_VALUE_DEFINED(state);
    STANDIN_CHECK_VALUE_DEFINED(parameter);
    HostCall call{HostFunction::phen_eval};
    call.state = state;
    call.parameter = parameter;
    auto value = script.phen_eval_values.find(parameter);
    call.phen_eval_result =
        value != script.phen_eval_values.end() ? &value->second : script.phen_eval_default;
    calls.push_back(call);
    return call.phen_eval_result;
}

HostBoolean HostRecorder::refraction_dir(Vector* direction, const RenderState* state, float ior_in,
                                         float ior_out) {
    STANDIN_CHECK_VALUE_DEFINED(direction);
    STANDIN_CHECK_VALUE_DEFINED(state);
    STANDIN_CHECK_VALUE_DEFINED(ior_in);
    STANDIN_CHECK_VALUE_DEFINED(ior_out);
    HostCall call{HostFunction::refraction_dir};
    call.state = state;
    call.direction = direction;
    call.ior_in = ior_in;
    call.ior_out = ior_out;
    calls.push_back(call);
    if (script.refraction_writes) {
        *direction = script.refraction_direction;
    }
    return script.refraction_result;
}

HostBoolean HostRecorder::photon_transmission_specular(const Color* energy,
                                                       const RenderState* state,
                                                       const Vector* direction) {
    // Every byte of both records, the energy's fourth value included: a host
    // may copy them whole.
    STANDIN_CHECK_VALUE_DEFINED(state);
    STANDIN_CHECK_MEMORY_DEFINED(energy, sizeof *energy);
    STANDIN_CHECK_MEMORY_DEFINED(direction, sizeof *direction);
    HostCall call{HostFunction::photon_transmission_specular};
    call.state = state;
    call.energy = energy;
    call.energy_value = *energy;
    call.sent_direction = direction;
    call.direction_value = *direction;
    calls.push_back(call);
    return 1;
}
