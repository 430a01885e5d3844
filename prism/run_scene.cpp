// SPDX-License-Identifier: Apache-2.0
#include "prism/run_scene.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

#include "glass/angle.h"
#include "glass/wavelength_colour.h"
#include "prism/prism_formula.h"
#include "display/progress.h"
#include "prism/reference_beam.h"

namespace {

// Enough paths for a smooth fan; more only cost time. Every k-th photon is
// drawn, so with stratified sampling the drawn ones spread evenly over the
// spectrum too.
constexpr uint64_t kMaxDrawnPaths = 1u << 16;
// Landed energy is summed in fixed point, so that the sums are exact and do
// not depend on the order of the threads' merge.
constexpr double kScreenFixedPoint = 0x1p24;

// How a run is divided, worked out once and then only read by the threads. It follows from the
// photon count and the frame, not from the thread count, which keeps the chunks and the drawn
// photons the same on any number of threads.
struct Plan {
    uint64_t photons;
    uint64_t chunk;
    uint64_t chunks;
    uint64_t stride;  // every stride-th photon is drawn
    int screen_bins;
};

// Each division rounds up, so the last chunk may be short but no photon is left out. `photons`
// must be at least 1: with 0 the stride would be 0, and the callers divide by it.
Plan make_plan(uint64_t photons, const Frame& frame, const SceneGeometry& scene) {
    Plan plan{};
    plan.photons = photons;
    // At least 4096 photons a chunk and at most 4096 chunks. 10,000 photons make 3 chunks, the
    // last of 1,808; 20,000,000 make 4,096 chunks of up to 4,883.
    plan.chunk = std::max<uint64_t>(4096, (photons + 4095) / 4096);
    plan.chunks = (photons + plan.chunk - 1) / plan.chunk;
    // 1,000,000 photons give a stride of 16, hence 62,500 drawn paths, under the limit of 65,536.
    plan.stride = (photons + kMaxDrawnPaths - 1) / kMaxDrawnPaths;
    const double screen_pixels = length(scene.screen_b - scene.screen_a) * frame.scale;
    // About one bin per pixel of the screen's drawn length, and at least one, so that
    // add_to_screen has a bin to land in.
    plan.screen_bins = std::max(1, static_cast<int>(std::ceil(screen_pixels)));
    return plan;
}

// One beam's sums on one thread, in fixed point.
struct BeamSums {
    std::vector<int64_t> screen;     // three a bin
    std::vector<int64_t> luminance;  // by deviation; empty when the beams are not compared
};

// An empty luminance vector is the sign that the beams are not compared; add_luminance tests for
// it instead of taking a flag.
BeamSums beam_sums(const Plan& plan, const AngleBins& angles, bool compared) {
    BeamSums sums;
    sums.screen.assign(static_cast<size_t>(plan.screen_bins) * 3, 0);
    sums.luminance.assign(compared ? static_cast<size_t>(angles.count) : 0, 0);
    return sums;
}

// Each thread adds to its own Worker without locks; the sums are put together only after the
// threads have been joined.
struct Worker {
    BeamSums white;
    BeamSums reference;  // with a reference beam
};

// What each chunk of photons adds up, merged in chunk order.
struct ChunkTotals {
    RunTotals white;
    HueBandTotals hues;
    uint64_t reference_outcomes[kPhotonOutcomeCount];
};

// `along` is the fraction of the way along the screen and must not be negative, as only the upper
// end is clamped.
void add_to_screen(std::vector<int64_t>* screen, const Plan& plan, double along,
                   const double energy[3]) {
    // With 300 bins, 0.5 falls in bin 150; exactly 1.0 would give 300, one past the end, and is
    // put in bin 299.
    const int bin = std::min(plan.screen_bins - 1, static_cast<int>(along * plan.screen_bins));
    for (int c = 0; c < 3; ++c) {
        (*screen)[static_cast<size_t>(bin) * 3 + c] += std::llround(energy[c] * kScreenFixedPoint);
    }
}

void add_luminance(std::vector<int64_t>* bins, const AngleBins& angles, double deviation,
                   const double energy[3]) {
    if (bins->empty()) {
        return;  // the beams are not compared
    }
    (*bins)[static_cast<size_t>(angle_bin(angles, deviation))] +=
        std::llround(luminance(energy[0], energy[1], energy[2]) * kLuminanceFixedPoint);
}

DrawnPath drawn_reference_path(const Frame& frame, const ReferenceTrace& trace) {
    DrawnPath path{};
    path.point_count = trace.point_count;
    const Color colour = {static_cast<float>(trace.colour.r), static_cast<float>(trace.colour.g),
                          static_cast<float>(trace.colour.b), 0.0f};
    for (int k = 0; k < trace.point_count; ++k) {
        path.points[k] = to_pixels(frame, trace.points[k]);
    }
    // One energy per segment, so one fewer than the points. Writing k + 1 on the left keeps a path
    // of no points or one point from having any segment. The colour is the same all along, as the
    // reference beam loses nothing on its way.
    for (int k = 0; k + 1 < trace.point_count; ++k) {
        path.energies[k] = colour;
    }
    return path;
}

// Reference photon i: traced, counted, and landed on its screen.
ReferenceTrace trace_reference(const RunRequest& request, const Plan& plan, const AngleBins& angles,
                               uint64_t i, ChunkTotals* totals, BeamSums* sums) {
    const SceneGeometry& scene = request.setup->geometry;
    const ReferenceDraws draws = reference_draws(request.seed, i, plan.photons);
    const ReferenceTrace trace =
        trace_reference_photon(scene, *request.reference, draws.wavelength_nm, draws.across);
    ++totals->reference_outcomes[static_cast<int>(trace.outcome)];
    // Every outcome is counted above, but only a photon that came through has an exit direction to
    // take a deviation from.
    if (came_through(trace.outcome)) {
        const double colour[3] = {trace.colour.r, trace.colour.g, trace.colour.b};
        add_luminance(&sums->luminance, angles, deviation_of(scene, trace.exit_direction), colour);
        if (trace.outcome == PhotonOutcome::landed) {
            add_to_screen(&sums->screen, plan, trace.screen_along, colour);
        }
    }
    return trace;
}

// The work of one thread: it takes chunks until none is left. Threads share the output vectors
// without locks because each chunk index is handed out once, so each chunk's totals and each drawn
// path's slot have a single writer.
void trace_chunks(const RunRequest& request, const Plan& plan, const Frame& frame,
                  const AngleBins& angles, std::atomic<uint64_t>* next_chunk,
                  std::atomic<uint64_t>* done, std::vector<ChunkTotals>* chunk_totals,
                  std::vector<DrawnPath>* paths, std::vector<DrawnPath>* reference_paths,
                  Worker* worker) {
    const SceneSetup& setup = *request.setup;
    const bool reference = request.reference != nullptr;
    // Sized before the first chunk is taken, so that a thread that gets no chunk still has sums of
    // full length for summed() to read.
    worker->white = beam_sums(plan, angles, reference);
    worker->reference = beam_sums(plan, angles, reference);
    for (;;) {
        // Relaxed order is enough: the counter only has to give each index once, and the results
        // reach the calling thread through the join.
        const uint64_t chunk = next_chunk->fetch_add(1, std::memory_order_relaxed);
        if (chunk >= plan.chunks) {
            return;
        }
        ChunkTotals& totals = (*chunk_totals)[chunk];
        const uint64_t begin = chunk * plan.chunk;
        const uint64_t end = std::min(plan.photons, begin + plan.chunk);
        for (uint64_t i = begin; i < end; ++i) {
            // The draws are asked for by seed and photon index, not taken from a generator of the
            // thread's own, so it does not matter which thread traces the photon.
            const ScenePhotonTrace trace =
                trace_photon(setup, photon_draws(request.seed, i, plan.photons, request.sampling));
            add_photon(&totals.white, setup, trace);
            const double e[3] = {static_cast<double>(trace.exit_energy.r),
                                 static_cast<double>(trace.exit_energy.g),
                                 static_cast<double>(trace.exit_energy.b)};
            const PhotonOutcome outcome = trace.outcome;
            if (outcome == PhotonOutcome::landed) {
                add_to_screen(&worker->white.screen, plan, trace.screen_along, e);
            }
            if (came_through(outcome)) {
                const double deviation = deviation_of(setup.geometry, trace.exit_direction);
                add_to_hue_band(&totals.hues, trace.t, deviation, trace.landed, trace.screen_along);
                add_luminance(&worker->white.luminance, angles, deviation, e);
            }
            // Photons 0, stride, 2 x stride and so on fill slots 0, 1, 2. The reference beam uses
            // the same test, so both beams draw equally many paths.
            if (i % plan.stride == 0) {
                (*paths)[i / plan.stride] = drawn_path(frame, trace);
            }
            if (reference) {
                const ReferenceTrace reference_trace =
                    trace_reference(request, plan, angles, i, &totals, &worker->reference);
                if (i % plan.stride == 0) {
                    (*reference_paths)[i / plan.stride] =
                        drawn_reference_path(frame, reference_trace);
                }
            }
        }
        // Counted once a chunk, which keeps the threads off the shared counter; it feeds only the
        // progress display.
        done->fetch_add(end - begin, std::memory_order_relaxed);
    }
}

// Runs `work(k)` for k from 0 to count - 1 on threads of their own, while
// this thread shows the progress of `phase`. A k whose thread cannot be
// started is worked here; the first exception a work throws is thrown again
// here once every thread has stopped.
template <typename Work>
void on_threads(unsigned count, Work work, ProgressBar* progress, const char* phase,
                const std::atomic<uint64_t>* done, uint64_t total) {
    std::atomic<unsigned> finished{0};
    std::mutex failure_lock;
    std::exception_ptr failure;
    // Captures this function's locals by reference, so every thread must be joined before the
    // function returns.
    const auto run = [&](unsigned k) {
        try {
            work(k);
        } catch (...) {
            // Several works may fail at once; the lock lets exactly one of them store its
            // exception.
            const std::lock_guard<std::mutex> hold(failure_lock);
            if (!failure) {
                failure = std::current_exception();
            }
        }
        // Reached after a failure too, or the waiting loop below would never end.
        finished.fetch_add(1, std::memory_order_release);
    };
    std::vector<std::thread> threads;
    // With the room reserved, emplace_back does not have to move the vector's storage while
    // threads are already running.
    threads.reserve(count);
    for (unsigned k = 0; k < count; ++k) {
        try {
            threads.emplace_back(run, k);
        } catch (const std::system_error&) {
            // Runs to its end before the next thread is tried, with no progress shown meanwhile.
            // Work that takes from a shared counter may then leave little for the later threads.
            run(k);
        }
    }
    // Only the calling thread touches the progress bar, so the bar needs no lock. Polling can add
    // up to about 20 ms to a short phase.
    while (finished.load(std::memory_order_acquire) < count) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (progress != nullptr && done != nullptr) {
            update_progress(progress, phase, done->load(std::memory_order_relaxed), total);
        }
    }
    // Having counted itself finished, a thread may still be returning; destroying a std::thread
    // that was not joined would end the program.
    for (std::thread& t : threads) {
        t.join();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

// The deviations a fan can have: those of the ideal prism at the ends of
// both beams' indices.
AngleBins fan_angle_bins(const RunRequest& request) {
    const SceneSetup& setup = *request.setup;
    // The last two stay NAN without a reference beam; their deviations are then NaN as well and
    // are skipped below.
    double indices[4] = {static_cast<double>(setup.params.ior_red),
                         static_cast<double>(setup.params.ior_magenta), NAN, NAN};
    if (request.reference != nullptr) {
        indices[2] = refractive_index(*request.reference, kSpectrumFirst_nm);
        indices[3] = refractive_index(*request.reference, kSpectrumLast_nm);
    }
    double lo = INFINITY;
    double hi = -INFINITY;
    for (double n : indices) {
        const double d = prism_deviation(setup.geometry.apex, setup.geometry.incidence, n);
        // Also skips an index whose ray cannot leave through the second face, for which
        // prism_deviation returns NaN.
        if (std::isfinite(d)) {
            lo = std::min(lo, d);
            hi = std::max(hi, d);
        }
    }
    // With no finite deviation, lo is still +infinity and hi -infinity, and the bins cover the
    // full turn instead.
    return lo <= hi ? angle_bins(lo, hi) : angle_bins(-kPi, kPi);
}

// The workers' fixed-point sums of one kind for one beam, added up.
std::vector<int64_t> summed(const std::vector<Worker>& workers, BeamSums Worker::*beam,
                            std::vector<int64_t> BeamSums::*kind) {
    // Needs at least one worker, which run_scene sees to, and equal lengths in all of them, which
    // beam_sums gives.
    std::vector<int64_t> sum((workers.front().*beam.*kind).size(), 0);
    for (const Worker& worker : workers) {
        for (size_t k = 0; k < sum.size(); ++k) {
            sum[k] += (worker.*beam.*kind)[k];
        }
    }
    return sum;
}

// For the screen sums only. The luminance sums have a scale of their own, kLuminanceFixedPoint,
// and are handed on as integers.
std::vector<double> from_fixed_point(const std::vector<int64_t>& sums) {
    std::vector<double> values(sums.size());
    for (size_t k = 0; k < sums.size(); ++k) {
        values[k] = static_cast<double>(sums[k]) / kScreenFixedPoint;
    }
    return values;
}

// Each path carries an equal share of the beam, so that inside the white
// beam a pixel gets about 1 per channel. The threads take bands of rows in
// turn, which shows the progress; each band walks all paths, so the picture
// does not depend on how the bands were shared.
LinearImage draw_beam(const RunRequest& request, const Frame& frame,
                      const std::vector<DrawnPath>& paths, unsigned threads) {
    constexpr int kRowsPerBand = 32;
    const double beam_pixels = request.setup->geometry.beam_width * frame.scale;
    // A beam 200 pixels wide with 62,500 paths has 312.5 paths to each pixel of width; a weight of
    // 200 / 62,500 = 0.0032 brings them back to 1. `paths` must not be empty.
    const float weight = static_cast<float>(beam_pixels / static_cast<double>(paths.size()));
    LinearImage image;
    image.width = request.width;
    image.height = request.height;
    // Casting the width first makes the whole product a size_t, so a large picture does not
    // overflow int.
    image.rgb.assign(static_cast<size_t>(request.width) * request.height * 3, 0.0f);
    std::atomic<int> next_band{0};
    std::atomic<uint64_t> rows_done{0};
    on_threads(
        threads,
        [&](unsigned) {
            for (;;) {
                // For 1,080 rows there are 34 bands, the last of 24 rows. Bands share no row, so
                // the threads write to one image without locks.
                const int begin = next_band.fetch_add(1, std::memory_order_relaxed) * kRowsPerBand;
                if (begin >= request.height) {
                    return;
                }
                const int end = std::min(request.height, begin + kRowsPerBand);
                draw_paths(&image, paths, weight, begin, end);
                rows_done.fetch_add(static_cast<uint64_t>(end - begin), std::memory_order_relaxed);
            }
        },
        request.progress, "drawing", &rows_done, static_cast<uint64_t>(request.height));
    return image;
}

// One beam's fan, from the workers' sums and its drawn paths.
BeamResult beam_result(const RunRequest& request, const Frame& frame,
                       const std::vector<Worker>& workers, BeamSums Worker::*beam,
                       const std::vector<DrawnPath>& paths, unsigned threads) {
    BeamResult result;
    result.screen = from_fixed_point(summed(workers, beam, &BeamSums::screen));
    result.luminance = summed(workers, beam, &BeamSums::luminance);
    result.image = draw_beam(request, frame, paths, threads);
    return result;
}

}  // namespace

// Traces all photons first, then merges the totals, then draws each beam. The bins and the frame
// must be settled before the tracing, as the workers size their sums by them and the drawn paths
// are stored in pixels. An exception from a thread leaves through on_threads, and no partial
// result is returned.
RunResult run_scene(const RunRequest& request) {
    const auto start = std::chrono::steady_clock::now();
    const SceneSetup& setup = *request.setup;
    RunResult result{};
    result.frame = fit_frame(setup.geometry, request.width, request.height);
    const Plan plan = make_plan(request.photons, result.frame, setup.geometry);
    const unsigned threads = std::max(1u, request.threads);
    const bool reference = request.reference != nullptr;
    result.angle_bins = fan_angle_bins(request);

    std::vector<ChunkTotals> chunk_totals(plan.chunks, ChunkTotals{});
    // Rounded up to match the slots i / stride: 1,000,000 photons with a stride of 16 need 62,500,
    // the last one filled by photon 999,984.
    const size_t path_count = (request.photons + plan.stride - 1) / plan.stride;
    std::vector<DrawnPath> paths(path_count);
    std::vector<DrawnPath> reference_paths(reference ? path_count : 0);
    std::vector<Worker> workers(threads);
    std::atomic<uint64_t> next_chunk{0};
    std::atomic<uint64_t> done{0};
    on_threads(
        threads,
        [&](unsigned k) {
            trace_chunks(request, plan, result.frame, result.angle_bins, &next_chunk, &done,
                         &chunk_totals, &paths, &reference_paths, &workers[k]);
        },
        request.progress, "tracing", &done, request.photons);

    uint64_t reference_outcomes[kPhotonOutcomeCount] = {};
    // Goes by chunk index, not by the order in which chunks were finished, so a floating-point sum
    // among the totals would round the same way on every run.
    for (const ChunkTotals& totals : chunk_totals) {
        merge_totals(&result.totals, totals.white);
        merge_hue_bands(&result.hues, totals.hues);
        for (int k = 0; k < kPhotonOutcomeCount; ++k) {
            reference_outcomes[k] += totals.reference_outcomes[k];
        }
    }
    result.drawn_paths = paths.size();
    result.white = beam_result(request, result.frame, workers, &Worker::white, paths, threads);
    if (reference) {
        // Filled only when a reference beam was asked for; otherwise the result holds none.
        ReferenceResult& r = result.reference.emplace();
        r.beam = beam_result(request, result.frame, workers, &Worker::reference, reference_paths,
                             threads);
        std::copy(std::begin(reference_outcomes), std::end(reference_outcomes), r.outcomes);
    }

    // Covers tracing, merging and drawing together.
    result.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return result;
}
