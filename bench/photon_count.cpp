// SPDX-License-Identifier: Apache-2.0
// Sends fixed numbers of photons through a library loaded by file name, for
// counting instructions under callgrind: each kind of photon is counted in its
// own dump, named after it, and the binding's first lookups are left out.
//
//   irisfan-photon-count LIBRARY [PHOTONS]
#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/bench_host.h"
#include "standin/host_seam.h"
#include "standin/shader_library.h"

namespace {

BenchScene g_scene;

void send_white(const ShaderLibrary& library, RenderState* state, irisfan_params* params,
                long photons) {
    for (long i = 0; i < photons; ++i) {
        Color energy = g_scene.white;
        library.irisfan(&energy, state, params);
    }
}

void send_coloured(const ShaderLibrary& library, long photons) {
    for (long i = 0; i < photons; ++i) {
        library.irisfan(&g_scene.coloured[i % kColouredEnergies], chain_head(&g_scene, 1),
                        &g_scene.params.params);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s LIBRARY [PHOTONS]\n", argv[0]);
        return 2;
    }
    const long photons = argc == 3 ? std::atol(argv[2]) : 10000;
    ShaderLibrary library;
    std::string error;
    if (photons <= 0 || !load_shader_library(argv[1], &library, &error)) {
        std::fprintf(stderr, "%s\n", photons <= 0 ? "PHOTONS must be positive" : error.c_str());
        return 2;
    }
    make_bench_scene(&g_scene);
    library.set_module_handle(standin_self_module());
    irisfan_params* params = &g_scene.params.params;

    // Both kinds once, so that every host function is bound before counting.
    send_white(library, &g_scene.connected_state, params, 1);
    send_coloured(library, 1);

    CALLGRIND_ZERO_STATS;
    send_white(library, chain_head(&g_scene, 1), params, photons);
    CALLGRIND_DUMP_STATS_AT("white");
    send_coloured(library, photons);
    CALLGRIND_DUMP_STATS_AT("coloured");
    send_white(library, chain_head(&g_scene, 4), params, photons);
    CALLGRIND_DUMP_STATS_AT("white-chain-4");
    send_white(library, chain_head(&g_scene, kMaxChainDepth), params, photons);
    CALLGRIND_DUMP_STATS_AT("white-chain-16");
    send_white(library, &g_scene.connected_state, params, photons);
    CALLGRIND_DUMP_STATS_AT("white-connected");

    std::printf("%ld photons of each kind, energy sent %g\n", photons,
                static_cast<double>(bench_energy_sink()));
    unload_shader_library(&library);
    return 0;
}
