// SPDX-License-Identifier: Apache-2.0
#include "bench/bench_host.h"

#include "irisfan/abi.h"

namespace {

// xorshift32: a few instructions a draw, and a separate sequence per thread.
// Never zero, so the sequence never sticks.
thread_local uint32_t t_random_state = 0x9E3779B9u;
thread_local float t_energy_sink = 0.0f;

uint32_t next_random(uint32_t* state) {
    uint32_t x = *state;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    *state = x;
    return x;
}

// A double in [0, 1) from the top 31 bits: a signed conversion is one
// instruction on i386, an unsigned one is not.
double unit_double(uint32_t x) {
    return static_cast<double>(static_cast<int32_t>(x >> 1)) * 0x1p-31;
}

}  // namespace

float bench_energy_sink() {
    return t_energy_sink;
}

void make_bench_scene(BenchScene* scene) {
    *scene = BenchScene{};
    scene->connected_shader.connection_offset = kConnectionOffset;
    for (int depth = 1; depth <= kMaxChainDepth; ++depth) {
        RenderState* chain = scene->unconnected_chain[depth - 1];
        for (int i = 0; i < depth; ++i) {
            chain[i].current_shader = &scene->unconnected_shader;
            chain[i].ray_type = kRayTransmitFirst;
            chain[i].parent_state = i + 1 < depth ? &chain[i + 1] : nullptr;
        }
    }
    scene->connected_state.current_shader = &scene->connected_shader;
    scene->connected_state.ray_type = kRayTransmitFirst;
    scene->params.params = {1.5f, 1.7f, 1.0f, 2.0f, 4.0f};
    for (uint32_t& word : scene->params.connection) {
        word = 1;
    }
    uint32_t seed = 12345u;
    for (Color& energy : scene->coloured) {
        // Redraw a white one, so that every photon takes the coloured branch.
        do {
            energy = {static_cast<float>(0.5 + 0.5 * unit_double(next_random(&seed))),
                      static_cast<float>(0.5 + 0.5 * unit_double(next_random(&seed))),
                      static_cast<float>(0.5 + 0.5 * unit_double(next_random(&seed))), 0.0f};
        } while (energy.r == energy.g && energy.g == energy.b);
    }
}

IRISFAN_EXPORT double IRISFAN_CALL mi_random() {
    return unit_double(next_random(&t_random_state));
}

// A connected parameter's value is the slot itself: the cheapest evaluation.
IRISFAN_EXPORT const void* IRISFAN_CALL mi_phen_eval(const RenderState*, const void* parameter) {
    return parameter;
}

IRISFAN_EXPORT HostBoolean IRISFAN_CALL mi_refraction_dir(Vector* direction, const RenderState*,
                                                          float, float) {
    *direction = {0.0f, 0.0f, 1.0f};
    return 1;
}

IRISFAN_EXPORT HostBoolean IRISFAN_CALL mi_photon_transmission_specular(const Color* energy,
                                                                        const RenderState*,
                                                                        const Vector*) {
    t_energy_sink += energy->r + energy->g + energy->b;
    return 1;
}

// Last, after the definitions it checks.
#include "standin/host_function_signatures.h"
