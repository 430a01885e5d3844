// Whether a photon enters the material (1) or leaves it (0), from its history.
#pragma once

#include "host/host_records.h"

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
    for (const RenderState* s = state; s != nullptr; s = s->parent_state) {
        const RenderState* parent = s->parent_state;
        if (s->ray_type >= kRayTransmitFirst && s->ray_type <= kRayTransmitLast &&
            parent != nullptr && parent->current_shader == shader) {
            ++passages;
        }
    }
    return (passages & 1u) == 0 ? 1 : 0;
}
