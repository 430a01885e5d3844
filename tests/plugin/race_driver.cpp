// SPDX-License-Identifier: Apache-2.0
// irisfan-race-driver: eight threads send photons through the loaded library
// while another thread hands it the same good module handle again and again,
// so that every host function is forgotten and bound again under the photons'
// feet. Run natively, and under a race detector by tests/suites.
//
// It exits 0 only when every photon obeyed the rules of photon_checks.h (so
// was sent on exactly once, with every host call made) and the handle changed
// while photons were in flight. A call through an empty address would crash it.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "standin/host_seam.h"
#include "standin/shader_library.h"
#include "tests/support/photon_checks.h"

namespace {

constexpr int kPhotonThreads = 8;

// A parameter block whose ior_red and boost_cyan are connected, so that
// mi_phen_eval is bound and forgotten too.
struct ConnectedBlock {
    irisfan_params params = {1.5f, 1.7f, 1.0f, 2.0f, 4.0f};
    uint32_t words[5] = {1, 0, 0, 1, 0};
};

struct ThreadResult {
    int photons_checked = 0;
    std::string first_failure;
};

void send_photons(const ShaderLibrary& library, int thread, int photons, ThreadResult* result) {
    ShaderDescriptor shader{};
    shader.connection_offset = offsetof(ConnectedBlock, words);
    ConnectedBlock block;
    float evaluated = 1.25f;
    // Entering from outside, or leaving through the same shader's surface.
    RenderState outside{};
    outside.current_shader = &shader;
    RenderState inside = outside;
    inside.ray_type = 13;
    inside.parent_state = &outside;
    const unsigned connected_white = 1u << 0 | 1u << 3;
    const unsigned connected_coloured = 1u << 0;

    for (int i = 0; i < photons; ++i) {
        const float level = static_cast<float>(1 + (thread * photons + i) % 97);
        const bool white = i % 2 == 0;
        Color energy = white ? Color{level, level, level, 0} : Color{level, 1, 0.5f, 0};
        const Color before = energy;
        RenderState* state = i % 3 == 0 ? &inside : &outside;
        reset_host_recorder();
        host_recorder().script.random_results = {static_cast<double>(i % 1000) / 1000.0};
        host_recorder().script.phen_eval_default = &evaluated;
        library.irisfan(&energy, state, &block.params);
        const std::string failure =
            broken_photon_rule(&energy, before, state, &block.params,
                               {state == &outside, white ? connected_white : connected_coloured},
                               host_recorder().calls);
        std::this_thread::yield();  // lets the handover in between photons as well
        if (failure.empty()) {
            ++result->photons_checked;
        } else if (result->first_failure.empty()) {
            result->first_failure = "photon " + std::to_string(i) + ": " + failure;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    const int photons = argc > 1 ? std::atoi(argv[1]) : 2000;
    ShaderLibrary library;
    std::string error;
    if (!load_shader_library(IRISFAN_LIBRARY_PATH, &library, &error)) {
        std::fprintf(stderr, "irisfan-race-driver: %s\n", error.c_str());
        return 1;
    }
    void* const handle = standin_self_module();
    library.set_module_handle(handle);

    std::atomic<int> threads_running{kPhotonThreads};
    std::atomic<bool> handing_over{false};
    long handovers_in_flight = 0;
    std::thread handover([&] {
        handing_over.store(true);
        while (threads_running.load() > 0) {
            library.set_module_handle(handle);
            ++handovers_in_flight;
            std::this_thread::yield();  // under a detector, threads take turns
        }
    });
    while (!handing_over.load()) {
        std::this_thread::yield();
    }

    std::vector<ThreadResult> results(kPhotonThreads);
    std::vector<std::thread> senders;
    for (int t = 0; t < kPhotonThreads; ++t) {
        senders.emplace_back([&, t] {
            send_photons(library, t, photons, &results[t]);
            threads_running.fetch_sub(1);
        });
    }
    for (std::thread& sender : senders) {
        sender.join();
    }
    handover.join();

    int status = 0;
    long checked = 0;
    for (int t = 0; t < kPhotonThreads; ++t) {
        checked += results[t].photons_checked;
        if (!results[t].first_failure.empty()) {
            std::fprintf(stderr, "thread %d, %s\n", t, results[t].first_failure.c_str());
            status = 1;
        }
    }
    if (handovers_in_flight == 0) {
        std::fprintf(stderr, "the handle was never handed over while photons were sent\n");
        status = 1;
    }
    std::printf("%d threads x %d photons: %ld sent on exactly once, %ld handovers meanwhile\n",
                kPhotonThreads, photons, checked, handovers_in_flight);
    unload_shader_library(&library);
    return status;
}
