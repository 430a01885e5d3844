// SPDX-License-Identifier: Apache-2.0
// Whether a photon enters the material (1) or leaves it (0), from its history.
#pragma once

#include "irisfan/host_records.h"

// Whether `s` is a passage through a surface of `shader`: a transmitted photon
// whose parent ran that shader. One unsigned comparison tests the ray type range.
inline bool is_passage(const RenderState* s, const RenderState* parent,
                       const ShaderDescriptor* shader) {
    // Unsigned before the subtraction: a ray type near INT32_MIN must wrap,
    // not overflow.
    return static_cast<uint32_t>(s->ray_type) - static_cast<uint32_t>(kRayTransmitFirst) <=
               static_cast<uint32_t>(kRayTransmitLast - kRayTransmitFirst) &&
           parent->current_shader == shader;
}

// Counts the passages through surfaces of this very shader instance up the
// chain of parent states: even means outside, so entering. A state counts when
// it is a transmitted photon whose parent ran the current state's shader; the
// parent's shader is always compared with the current state's, never with the
// walking state's own. There is no guard against a cycle: the host's chain
// ends at a null parent.
inline int photon_entering(const RenderState* state) {
    if (state == nullptr) {
        return 1;
    }
    const ShaderDescriptor* const shader = state->current_shader;
    unsigned passages = 0;
    // Two states a turn, so that the walk never copies one pointer to another;
    // a passage is laid out as the straight path, the case of a chain of
    // photons through the glass and the dearest one.
    const RenderState* s = state;
    for (;;) {
        const RenderState* parent = s->parent_state;
        if (parent == nullptr) {
            break;
        }
        if (__builtin_expect(is_passage(s, parent, shader), 1)) {
            ++passages;
        }
        s = parent->parent_state;
        if (s == nullptr) {
            break;
        }
        if (__builtin_expect(is_passage(parent, s, shader), 1)) {
            ++passages;
        }
    }
    return (passages & 1u) == 0 ? 1 : 0;
}
