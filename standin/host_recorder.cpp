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

const char* host_call_name(HostCallKind kind) {
    switch (kind) {
        case HostCallKind::random:
            return "mi_random";
        case HostCallKind::phen_eval:
            return "mi_phen_eval";
        case HostCallKind::refraction_dir:
            return "mi_refraction_dir";
        case HostCallKind::photon_transmission_specular:
            return "mi_photon_transmission_specular";
    }
    return "?";
}

STANDIN_HOST_FUNCTION double IRISFAN_CALL mi_random() {
    HostRecorder& recorder = host_recorder();
    HostCall call{HostCallKind::random};
    if (recorder.script.random_results.empty()) {
        call.random_result = recorder.script.random_when_empty;
    } else {
        call.random_result = recorder.script.random_results.front();
        recorder.script.random_results.pop_front();
    }
    recorder.calls.push_back(call);
    return call.random_result;
}

STANDIN_HOST_FUNCTION const void* IRISFAN_CALL mi_phen_eval(const RenderState* state,
                                                            const void* parameter) {
    HostRecorder& recorder = host_recorder();
    STANDIN_CHECK_VALUE_DEFINED(state);
    STANDIN_CHECK_VALUE_DEFINED(parameter);
    HostCall call{HostCallKind::phen_eval};
    call.state = state;
    call.parameter = parameter;
    auto value = recorder.script.phen_eval_values.find(parameter);
    call.phen_eval_result = value != recorder.script.phen_eval_values.end()
                                ? &value->second
                                : recorder.script.phen_eval_default;
    recorder.calls.push_back(call);
    return call.phen_eval_result;
}

STANDIN_HOST_FUNCTION HostBoolean IRISFAN_CALL mi_refraction_dir(Vector* direction,
                                                                 const RenderState* state,
                                                                 float ior_in, float ior_out) {
    STANDIN_CHECK_VALUE_DEFINED(direction);
    STANDIN_CHECK_VALUE_DEFINED(state);
    STANDIN_CHECK_VALUE_DEFINED(ior_in);
    STANDIN_CHECK_VALUE_DEFINED(ior_out);
    HostRecorder& recorder = host_recorder();
    HostCall call{HostCallKind::refraction_dir};
    call.state = state;
    call.direction = direction;
    call.ior_in = ior_in;
    call.ior_out = ior_out;
    recorder.calls.push_back(call);
    if (recorder.script.refraction_writes) {
        *direction = recorder.script.refraction_direction;
    }
    return recorder.script.refraction_result;
}

STANDIN_HOST_FUNCTION HostBoolean IRISFAN_CALL mi_photon_transmission_specular(
    const Color* energy, const RenderState* state, const Vector* direction) {
    // Every byte of both records, the energy's fourth value included: a host
    // may copy them whole.
    STANDIN_CHECK_VALUE_DEFINED(state);
    STANDIN_CHECK_MEMORY_DEFINED(energy, sizeof *energy);
    STANDIN_CHECK_MEMORY_DEFINED(direction, sizeof *direction);
    HostRecorder& recorder = host_recorder();
    HostCall call{HostCallKind::photon_transmission_specular};
    call.state = state;
    call.energy = energy;
    call.energy_value = *energy;
    call.sent_direction = direction;
    call.direction_value = *direction;
    recorder.calls.push_back(call);
    return 1;
}
