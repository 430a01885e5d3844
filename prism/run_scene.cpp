#include "prism/run_scene.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

#include "prism/progress.h"

namespace {

// Enough paths for a smooth fan; more only cost time. Every k-th photon is
// drawn, so with stratified sampling the drawn ones spread evenly over the
// spectrum too.
constexpr uint64_t kMaxDrawnPaths = 1u << 16;
// Landed energy is summed in fixed point, so that the sums are exact and do
// not depend on the order of the threads' merge.
constexpr double kScreenFixedPoint = 0x1p24;

struct Plan {
    uint64_t photons;
    uint64_t chunk;
    uint64_t chunks;
    uint64_t stride;  // every stride-th photon is drawn
    int screen_bins;
};

Plan make_plan(uint64_t photons, const Frame& frame, const SceneGeometry& scene) {
    Plan plan{};
    plan.photons = photons;
    plan.chunk = std::max<uint64_t>(4096, (photons + 4095) / 4096);
    plan.chunks = (photons + plan.chunk - 1) / plan.chunk;
    plan.stride = (photons + kMaxDrawnPaths - 1) / kMaxDrawnPaths;
    const double screen_pixels = length(scene.screen_b - scene.screen_a) * frame.scale;
    plan.screen_bins = std::max(1, static_cast<int>(std::ceil(screen_pixels)));
    return plan;
}

struct Worker {
    std::vector<int64_t> screen;  // fixed point, three a bin
};

void trace_chunks(const RunRequest& request, const Plan& plan, const Frame& frame,
                  std::atomic<uint64_t>* next_chunk, std::atomic<uint64_t>* done,
                  std::vector<RunTotals>* chunk_totals, std::vector<DrawnPath>* paths,
                  Worker* worker) {
    const SceneSetup& setup = *request.setup;
    worker->screen.assign(static_cast<size_t>(plan.screen_bins) * 3, 0);
    for (;;) {
        const uint64_t chunk = next_chunk->fetch_add(1, std::memory_order_relaxed);
        if (chunk >= plan.chunks) {
            return;
        }
        RunTotals& totals = (*chunk_totals)[chunk];
        const uint64_t begin = chunk * plan.chunk;
        const uint64_t end = std::min(plan.photons, begin + plan.chunk);
        for (uint64_t i = begin; i < end; ++i) {
            const ScenePhotonTrace trace =
                trace_photon(setup, photon_draws(request.seed, i, plan.photons, request.sampling));
            add_photon(&totals, setup, trace);
            if (trace.landed && !trace.met_tir) {
                const int bin = std::min(plan.screen_bins - 1,
                                         static_cast<int>(trace.screen_along * plan.screen_bins));
                const float e[3] = {trace.exit_energy.r, trace.exit_energy.g, trace.exit_energy.b};
                for (int c = 0; c < 3; ++c) {
                    worker->screen[static_cast<size_t>(bin) * 3 + c] +=
                        std::llround(static_cast<double>(e[c]) * kScreenFixedPoint);
                }
            }
            if (i % plan.stride == 0) {
                (*paths)[i / plan.stride] = drawn_path(frame, trace);
            }
        }
        done->fetch_add(end - begin, std::memory_order_relaxed);
    }
}

// Runs `work(k)` for k from 0 to count - 1 on threads of their own, while
// this thread shows the progress.
template <typename Work>
void on_threads(unsigned count, Work work, ProgressBar* progress, const std::atomic<uint64_t>* done,
                uint64_t total) {
    std::atomic<unsigned> finished{0};
    std::vector<std::thread> threads;
    for (unsigned k = 0; k < count; ++k) {
        threads.emplace_back([&, k] {
            work(k);
            finished.fetch_add(1, std::memory_order_release);
        });
    }
    while (finished.load(std::memory_order_acquire) < count) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (progress != nullptr && done != nullptr) {
            update_progress(progress, done->load(std::memory_order_relaxed), total);
        }
    }
    for (std::thread& t : threads) {
        t.join();
    }
}

}  // namespace

RunResult run_scene(const RunRequest& request) {
    const auto start = std::chrono::steady_clock::now();
    const SceneSetup& setup = *request.setup;
    RunResult result{};
    result.frame = fit_frame(setup.geometry, request.width, request.height);
    const Plan plan = make_plan(request.photons, result.frame, setup.geometry);
    const unsigned threads = std::max(1u, request.threads);

    std::vector<RunTotals> chunk_totals(plan.chunks, RunTotals{});
    std::vector<DrawnPath> paths((request.photons + plan.stride - 1) / plan.stride);
    std::vector<Worker> workers(threads);
    std::atomic<uint64_t> next_chunk{0};
    std::atomic<uint64_t> done{0};
    on_threads(
        threads,
        [&](unsigned k) {
            trace_chunks(request, plan, result.frame, &next_chunk, &done, &chunk_totals, &paths,
                         &workers[k]);
        },
        request.progress, &done, request.photons);
    if (request.progress != nullptr) {
        finish_progress(request.progress);
    }

    for (const RunTotals& totals : chunk_totals) {
        merge_totals(&result.totals, totals);
    }
    std::vector<int64_t> screen(static_cast<size_t>(plan.screen_bins) * 3, 0);
    for (const Worker& worker : workers) {
        for (size_t k = 0; k < screen.size(); ++k) {
            screen[k] += worker.screen[k];
        }
    }
    result.screen.resize(screen.size());
    for (size_t k = 0; k < screen.size(); ++k) {
        result.screen[k] = static_cast<double>(screen[k]) / kScreenFixedPoint;
    }

    // Each path carries an equal share of the beam, so that inside the white
    // beam a pixel gets about 1 per channel.
    result.drawn_paths = paths.size();
    const double beam_pixels = setup.geometry.beam_width * result.frame.scale;
    const float weight = static_cast<float>(beam_pixels / static_cast<double>(paths.size()));
    result.image.width = request.width;
    result.image.height = request.height;
    result.image.rgb.assign(static_cast<size_t>(request.width) * request.height * 3, 0.0f);
    on_threads(
        threads,
        [&](unsigned k) {
            const int begin = static_cast<int>(static_cast<int64_t>(request.height) * k / threads);
            const int end =
                static_cast<int>(static_cast<int64_t>(request.height) * (k + 1) / threads);
            draw_paths(&result.image, paths, weight, begin, end);
        },
        nullptr, nullptr, 0);

    result.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return result;
}
