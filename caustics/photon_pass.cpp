// SPDX-License-Identifier: Apache-2.0
#include "caustics/photon_pass.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "caustics/caustics_host.h"
#include "caustics/parallel_items.h"
#include "caustics/photon_map.h"
#include "caustics/wavelength_photon.h"
#include "glass/wavelength_colour.h"
#include "standin/photon_stream.h"

namespace {

constexpr uint64_t kChunk = 4096;  // photons a thread takes at a time
// A power of two, that a chunk's vector of photons grows to exactly.
static_assert((kChunk & (kChunk - 1)) == 0, "kChunk is a power of two");
// How far past the first chunk not yet joined a thread may start one: it
// bounds the chunks holding photons outside the result, and is reached only
// when one chunk falls that far behind the others' (12.6 MB of photons).
constexpr uint64_t kChunksAhead = 128;

struct ChunkResult {
    std::vector<StoredPhoton> photons;
    uint64_t outcomes[kPhotonOutcomeCount] = {};
};

// Photon i's draws, in order: its light, its two emission draws, then its
// spectrum position (or wavelength), stratified over the photons so that the
// spectrum fills in evenly, then whatever the shader draws further.
void trace_chunk(const RenderContext& context, const PhotonPassSettings& settings, uint64_t chunk,
                 CausticsHost* host, ChunkResult* chunk_result) {
    // Filled here and handed over at the end: the threads' chunk results lie
    // side by side, and counting into them photon by photon would have the
    // threads fight over their cache lines.
    ChunkResult result;
    const uint64_t begin = chunk * kChunk;
    const uint64_t end = std::min(settings.photons, begin + kChunk);
    const double photons = static_cast<double>(settings.photons);
    GlassFilter filter;  // the spectral photons', kept over the chunk
    const LightChoice& lights = context.lights;
    // A photon's share of its light's power: 1/N over the chance of its light.
    std::vector<double> shares;
    for (size_t k = 0; k < lights.emitters.size(); ++k) {
        shares.push_back(1.0 / (photons * light_chance(lights, k)));
    }
    // With one light, the draw that chooses it decides nothing.
    const bool one_light = lights.emitters.size() == 1;
    for (uint64_t i = begin; i < end; ++i) {
        uint64_t stream = photon_stream(settings.seed, i);
        size_t light = 0;
        if (one_light) {
            skip_draw(&stream);
        } else {
            light = choose_light(lights, next_draw(&stream));
        }
        const Emitter& emitter = lights.emitters[light];
        const double u = next_draw(&stream);
        const double v = next_draw(&stream);
        EmittedPhoton photon = emitter.light->emit(emitter, u, v);
        photon.power = photon.power * shares[light];
        const double position = stratified_draw(i, next_draw(&stream), settings.photons);
        const PhotonEnd photon_end =
            settings.spectral
                ? trace_wavelength_photon(
                      context, photon,
                      kSpectrumFirst_nm + (kSpectrumLast_nm - kSpectrumFirst_nm) * position,
                      &filter)
                : host->trace(photon, position, stream);
        PhotonOutcome outcome = photon_end.outcome;
        // A light's range dims it by the distance it lights across, as for
        // its direct light; beyond it a photon has no light to store.
        const double range = outcome == PhotonOutcome::landed
                                 ? emitter.light->landing_falloff(photon_end.position)
                                 : 1.0;
        if (!(range > 0.0)) {
            outcome = PhotonOutcome::beyond_range;
        }
        ++result.outcomes[static_cast<int>(outcome)];
        if (outcome == PhotonOutcome::landed) {
            result.photons.push_back(store_photon(photon_end.position, photon_end.power * range,
                                                  photon_end.normal, photon_end.direction));
        }
    }
    *chunk_result = std::move(result);
}

// The chunks' photons joined into one vector in photon order while the pass
// runs: whichever thread finishes a chunk appends every finished chunk that
// comes next, unless another thread is at it. The copying, and the fresh
// pages it touches, are so shared among the threads while the others trace,
// and only the last few chunks are left for the end: joined after the
// tracing, on one thread, they were a ninth of a pass on 8 threads.
struct ChunkJoin {
    std::vector<ChunkResult> chunks;
    std::vector<std::atomic<bool>> finished;  // chunks[i] is read only once set
    // Held by the thread appending; one that finds it held goes on tracing.
    std::atomic_flag appending = ATOMIC_FLAG_INIT;
    // Chunks joined; written only with `appending` held, as the result is.
    std::atomic<uint64_t> appended{0};
    std::atomic<bool> failed{false};  // a chunk threw: no thread waits for it
    PhotonPassResult* result;
    ChunkJoin(uint64_t count, PhotonPassResult* joined)
        : chunks(count), finished(count), result(joined) {}
};

// Appends the finished chunks that come next, unless another thread is at it.
void append_finished_chunks(ChunkJoin* join) {
    if (join->appending.test_and_set(std::memory_order_acquire)) {
        return;
    }
    uint64_t next = join->appended.load(std::memory_order_relaxed);
    for (; next < join->chunks.size() && join->finished[next].load(std::memory_order_acquire);
         ++next) {
        ChunkResult& chunk = join->chunks[next];
        std::vector<StoredPhoton>& photons = join->result->photons;
        photons.insert(photons.end(), chunk.photons.begin(), chunk.photons.end());
        for (int k = 0; k < kPhotonOutcomeCount; ++k) {
            join->result->outcomes[k] += chunk.outcomes[k];
        }
        std::vector<StoredPhoton>().swap(chunk.photons);
        join->appended.store(next + 1, std::memory_order_release);
    }
    join->appending.clear(std::memory_order_release);
}

}  // namespace

PhotonPassResult run_photon_pass(const RenderContext& context, const PhotonPassSettings& settings) {
    PhotonPassResult result;
    if (context.lights.emitters.empty() || settings.photons == 0) {
        return result;
    }

    // Room for every photon, so that appending never moves the photons
    // joined; the pages of what is not stored are never touched. A count
    // beyond what a vector can hold is refused here, not cut short.
    result.photons.reserve(static_cast<size_t>(std::min<uint64_t>(settings.photons, SIZE_MAX)));
    ChunkJoin join((settings.photons + kChunk - 1) / kChunk, &result);
    // A host for each chunk, installed on whichever thread traces it: it
    // holds only the photon being traced, so it costs nothing to make.
    const auto trace = [&](uint64_t chunk) {
        // The chunk the join waits for is being traced, by a thread that
        // never waits here: whoever finishes it, or a thread waiting here,
        // joins it.
        while (chunk >= join.appended.load(std::memory_order_acquire) + kChunksAhead) {
            if (join.failed.load(std::memory_order_relaxed)) {
                return;  // the pass is thrown away
            }
            append_finished_chunks(&join);
            std::this_thread::yield();
        }
        try {
            CausticsHost host(context);
            ScopedThreadHost installed(&host);
            trace_chunk(context, settings, chunk, &host, &join.chunks[chunk]);
        } catch (...) {
            join.failed = true;
            throw;
        }
        join.finished[chunk].store(true, std::memory_order_release);
        append_finished_chunks(&join);
    };
    ItemProgress chunks_done;
    if (settings.progress) {
        chunks_done = [&](uint64_t done, uint64_t) {
            settings.progress(std::min(done * kChunk, settings.photons));
        };
    }
    for_each_item(join.chunks.size(), settings.threads, trace, chunks_done);
    if (settings.progress) {
        settings.progress(settings.photons);
    }
    append_finished_chunks(&join);  // the threads have stopped
    result.emitted = settings.photons;
    return result;
}

uint64_t photon_pass_largest_block(uint64_t photons) {
    return photons * sizeof(StoredPhoton);
}

uint64_t photon_pass_peak_bytes(uint64_t photons) {
    const uint64_t chunks = std::min((photons + kChunk - 1) / kChunk, kChunksAhead);
    const uint64_t tracing =
        photon_pass_largest_block(photons) + photon_pass_largest_block(chunks * kChunk);
    return std::max(tracing, photon_map_bytes(photons));
}
