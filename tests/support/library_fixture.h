// SPDX-License-Identifier: Apache-2.0
// What every behavioural test needs: the built library loaded by file name, as
// a host loads it, and host records to hand it.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "standin/host_recorder.h"
#include "standin/shader_library.h"
#include "tests/support/float_bits.h"

// The built irisfan library, loaded by file name as a host loads it: once per
// test program, and never unloaded.
const ShaderLibrary& loaded_irisfan();

// A render state for one photon at a surface of the material, run by `shader`.
inline RenderState make_state(const ShaderDescriptor* shader, int32_t ray_type = 13,
                              const RenderState* parent = nullptr) {
    RenderState state{};
    state.current_shader = shader;
    state.ray_type = ray_type;
    state.parent_state = parent;
    return state;
}

// A parameter block followed by one connection word per parameter, so that
// every slot's word lies `kWordOffset` bytes past it.
struct ConnectedBlock {
    irisfan_params params = {1.5f, 1.7f, 1.0f, 2.0f, 4.0f};
    uint32_t words[5] = {0, 0, 0, 0, 0};
};
constexpr int32_t kWordOffset = offsetof(ConnectedBlock, words);

// The calls this thread's host has seen, of one kind.
std::vector<HostCall> calls_of(HostFunction kind);

// What the host saw of one photon.
struct SeenByHost {
    float ior_in;  // the indices handed to mi_refraction_dir
    float ior_out;
    Color outgoing;  // the energy handed to mi_photon_transmission_specular
    size_t random_calls;
};

// Each test starts with the host's own module handed over, a fresh recorder,
// and a state whose shader has no connected parameter.
class LibraryTest : public ::testing::Test {
  public:
    void SetUp() override;

    int send(Color energy) { return loaded_irisfan().irisfan(&energy, &state, &params); }

    // Sends one photon whose draw, if it takes one, is `t`, checks that it was
    // refracted and sent on exactly once, and returns what the host saw.
    SeenByHost see(Color energy, double t = 0.5);

    ShaderDescriptor shader{};
    RenderState state = make_state(&shader);
    irisfan_params params = {1.5f, 1.7f, 1.0f, 2.0f, 4.0f};
};
