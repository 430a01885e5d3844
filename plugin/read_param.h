// SPDX-License-Identifier: Apache-2.0
// Fetching one parameter's value, through the host when it is connected.
#pragma once

#include "plugin/always_inline.h"

#include <cstdint>
#include <cstring>

#include "irisfan/host_records.h"
#include "irisfan/params.h"
#include "plugin/host_calls.h"

// `slot` is the parameter's slot in the host's parameter block. The shader's
// descriptor is looked up afresh for every parameter, because evaluating the
// one before may have run through the host. A missing state or descriptor
// cannot describe a connection, so the slot holds the value.
IRISFAN_ALWAYS_INLINE float read_param(const RenderState* state, const float* slot) {
    if (state == nullptr || state->current_shader == nullptr) {
        return *slot;
    }
    const int32_t connection_offset = state->current_shader->connection_offset;
    if (connection_offset == 0) {
        return *slot;
    }
    // The connection word may lie anywhere and be unaligned: form its address
    // as an integer and copy it out rather than dereference a cast pointer.
    const uintptr_t word_address =
        reinterpret_cast<uintptr_t>(slot) + static_cast<uintptr_t>(connection_offset);
    uint32_t connection_word;
    std::memcpy(&connection_word, reinterpret_cast<const void*>(word_address),
                sizeof connection_word);
    if (connection_word == 0) {
        return *slot;
    }
    const void* value = host_phen_eval(state, slot);
    if (value == nullptr) {
        return *slot;  // No address to read: fall back on the slot, not a fault.
    }
    float result;
    std::memcpy(&result, value, sizeof result);
    return result;
}

// All five parameters, in block order. When the descriptor says that no
// parameter is connected, no host call can come between the reads, so the
// slots are read straight away, with no further look at the descriptor;
// otherwise each is read as read_param reads it. Its result comes back in
// memory, but with read_param always inlined into it, it would be left out of
// line, at the cost of a call for every white photon.
IRISFAN_ALWAYS_INLINE irisfan_params read_params(const RenderState* state,
                                                 const irisfan_params* params) {
    if (state == nullptr || state->current_shader == nullptr ||
        state->current_shader->connection_offset == 0) {
        // Field by field: a copy of the block as a whole is stored wide and
        // read back narrow, which stalls the loads.
        return {params->ior_red, params->ior_magenta, params->boost_yellow, params->boost_cyan,
                params->boost_magenta};
    }
    return {read_param(state, &params->ior_red), read_param(state, &params->ior_magenta),
            read_param(state, &params->boost_yellow), read_param(state, &params->boost_cyan),
            read_param(state, &params->boost_magenta)};
}
