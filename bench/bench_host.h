// SPDX-License-Identifier: Apache-2.0
// A minimal rendering host for measuring the library: host functions that
// cost next to nothing, keep all their state per thread, and leave a trace
// that the compiler cannot drop, plus the records that photons are sent with.
//
// The one host that exports its own host functions (bench_host.cpp) instead
// of the stand-in host's (standin/host_functions.cpp): their forwarding to the
// thread's HostServices, a thread-local load, an indirect call and the stack
// realignment, about doubles the time of the host-calls floor, the minimal
// host the library is measured against (docs/benchmarks.md).
#pragma once

#include <cstdint>

#include "irisfan/host_records.h"
#include "irisfan/params.h"

// The sum of every energy this thread has sent on; read it so that no
// photon's work can be optimised away.
float bench_energy_sink();

// The deepest chain of states a scene offers.
constexpr int kMaxChainDepth = 16;

// The number of distinct coloured energies a scene cycles through, so that a
// coloured photon's dominant channel is as unpredictable as a render's.
constexpr unsigned kColouredEnergies = 1024;

// A parameter block followed by its five connection words, so that each
// parameter's word lies kConnectionOffset bytes past its slot.
struct ConnectedParams {
    irisfan_params params;
    uint32_t connection[5];
};
constexpr int32_t kConnectionOffset = 20;

// Everything a photon is sent with. All of it is read-only once made, so
// every thread shares one scene.
struct BenchScene {
    ShaderDescriptor unconnected_shader{};
    ShaderDescriptor connected_shader{};
    // One chain per depth d: d states, each a transmitted photon whose parent
    // (the next state) ran the same shader; the last has no parent.
    RenderState unconnected_chain[kMaxChainDepth][kMaxChainDepth]{};
    RenderState connected_state{};
    ConnectedParams params{};
    Color white = {1.0f, 1.0f, 1.0f, 0.0f};
    Color coloured[kColouredEnergies]{};
};

// Fills the scene: parameters 1.5, 1.7, 1, 2, 4; coloured energies drawn from
// a fixed seed.
void make_bench_scene(BenchScene* scene);

// The head of the unconnected chain of `depth` states (1 to kMaxChainDepth).
inline RenderState* chain_head(BenchScene* scene, int depth) {
    return &scene->unconnected_chain[depth - 1][0];
}
