// SPDX-License-Identifier: Apache-2.0
// The library and the oracle side by side in one stand-in host: one photon's
// host data sent through each, and what the two hosts saw compared bit for
// bit. Shared by the differential test and the fuzzer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "standin/host_recorder.h"
#include "standin/shader_library.h"

// Host memory a photon may read, which must be as it was after the call.
struct HostSpan {
    const void* at;
    size_t size;
};

// One photon's host data. Each library gets the energy in a host record of
// its own run and the script afresh; the rest is shared host memory.
struct HostPhoton {
    Color energy;
    const RenderState* state;
    irisfan_params* params;
    HostScript script;
    std::vector<HostSpan> readable;  // besides the energy record
};

// A record address the host was handed, in terms both runs share: the host's
// energy record, other host memory by its address, or the n-th record of the
// library's own (from 1, in the order the library first handed them over).
struct RecordAddress {
    enum Owner { host_energy, host_memory, library } owner;
    uintptr_t value;
};

struct SeenCall {
    HostCall call;
    RecordAddress direction;  // mi_refraction_dir's record
    RecordAddress energy;     // mi_photon_transmission_specular's records
    RecordAddress sent_direction;
    uint32_t evaluated_bits = 0;  // mi_phen_eval: the value at the address it gave, if any
};

// What one host saw of one photon.
struct PhotonRun {
    HostBoolean result = 0;
    std::vector<SeenCall> calls;
    bool energy_kept = true;  // the host's energy record as it was
    bool memory_kept = true;  // every readable span as it was
    std::string diagnostics;  // standard error, when the caller captures it
};

// How the floats the library works out are compared. Where two NaNs meet in
// a product or a sum, which one goes on is the compiler's choice of operand
// order: the oracle states the shipped builds' choices, bit for bit, while a
// build with sanitizers or by another compiler makes its own, and is held
// only to giving a NaN where the oracle does.
enum class NanPayloads { exact, any };

// Sends the photon through `library` and records what the host saw.
PhotonRun run_photon(const ShaderLibrary& library, const HostPhoton& photon);

// Empty when neither library wrote host memory and the two hosts saw the same
// to the bit: the result, each call with its arguments and the bytes of the
// records it was handed, and the diagnostics. Otherwise the first difference,
// in words.
std::string first_difference(const PhotonRun& library, const PhotonRun& oracle,
                             NanPayloads nan_payloads);

// One photon through both; empty when they agree.
std::string compare_photon(const ShaderLibrary& library, const ShaderLibrary& oracle,
                           const HostPhoton& photon, NanPayloads nan_payloads);
