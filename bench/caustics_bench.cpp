// SPDX-License-Identifier: Apache-2.0
// The 3-D photon pass, measured: photons per second through each built-in
// scene at 1 to 8 threads, traced by the library and, for the shader's share
// of the pass, by the host-calls floor in its place (a plug-in that makes the
// same host calls and no arithmetic of its own); the heap each stored
// photon takes once the photon map is built over it; and the time the
// hierarchy takes to build, over each scene and over a million triangles.
// What 8 threads of one pass are measured against: 8 one-thread passes at
// once, each in a process of its own, one to each processor the bench may
// run on (processes:8).
// cpu_ns is the processor time a photon took, every thread's or process's:
// where it is the same for threads and processes, what the threads lose
// beside is time they did not run.
//
//   irisfan-caustics-bench [--benchmark_filter=...] [--benchmark_min_time=...]
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "caustics/bvh.h"
#include "caustics/gltf_loader.h"
#include "caustics/photon_map.h"
#include "caustics/photon_pass.h"
#include "caustics/scene_bounds.h"
#include "caustics/scene_glass.h"
#include "standin/host_seam.h"
#include "standin/shader_library.h"

namespace {

// The heap in use, large blocks (which malloc maps on their own) included.
size_t heap_in_use() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// The built-in scenes, as the build names them (scenes/CMakeLists.txt).
constexpr const char* kScenes[] = {IRISFAN_BUILT_IN_SCENES};
// Enough that a run lasts well over the pass's start and end on 8 threads.
constexpr uint64_t kPhotonsPerRun = 1000000;

struct LoadedScene {
    Scene scene;
    SceneGlass glass;
};

ShaderLibrary load_bound(const char* path) {
    ShaderLibrary library;
    std::string error;
    if (!load_shader_library(path, &library, &error)) {
        std::fprintf(stderr, "irisfan-caustics-bench: %s\n", error.c_str());
        std::exit(1);
    }
    library.set_module_handle(standin_self_module());
    return library;
}

bool load_scene(const std::string& name, LoadedScene* loaded) {
    const std::string path = std::string(IRISFAN_SCENES_DIR) + "/" + name + ".gltf";
    std::string error;
    if (!load_gltf_scene(path, &loaded->scene, &error) ||
        !choose_scene_glass(loaded->scene, "", 1.0, &loaded->glass, &error)) {
        std::fprintf(stderr, "irisfan-caustics-bench: %s\n", error.c_str());
        return false;
    }
    return true;
}

// The processor time the process has taken, all its threads', in seconds.
double processor_seconds() {
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

PhotonPassSettings settings_for(unsigned threads) {
    PhotonPassSettings settings;
    settings.photons = kPhotonsPerRun;
    settings.threads = threads;
    return settings;
}

void photon_pass(benchmark::State& state, const LoadedScene* loaded, const ShaderLibrary* library,
                 unsigned threads) {
    const RenderContext context = make_render_context(loaded->scene, loaded->glass, library);
    PhotonPassSettings settings = settings_for(threads);
    uint64_t stored = 0;
    const double processor_start = processor_seconds();
    for (auto _ : state) {
        // A new seed each run, so that no run is a replay of the one before.
        ++settings.seed;
        const PhotonPassResult result = run_photon_pass(context, settings);
        stored += result.photons.size();
        benchmark::DoNotOptimize(result.photons.data());
    }
    const double photons = static_cast<double>(state.iterations() * kPhotonsPerRun);
    state.SetItemsProcessed(static_cast<int64_t>(photons));
    state.counters["per_thread"] =
        benchmark::Counter(photons / threads, benchmark::Counter::kIsRate);
    state.counters["stored_share"] = static_cast<double>(stored) / photons;
    state.counters["cpu_ns"] = (processor_seconds() - processor_start) * 1e9 / photons;
}

// The `k`-th of the processors this process may run on, counted round.
int allowed_processor(unsigned k) {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0 || CPU_COUNT(&allowed) == 0) {
        return -1;
    }
    unsigned skip = k % static_cast<unsigned>(CPU_COUNT(&allowed));
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &allowed) && skip-- == 0) {
            return cpu;
        }
    }
    return -1;
}

// One-thread passes at once, each in a child process pinned to a processor
// of its own, which sends back the seconds its pass took and the processor
// time it took. A run's time is their mean, so that per_thread is what each
// process reached, on average, beside the others.
void separate_passes(benchmark::State& state, const LoadedScene* loaded,
                     const ShaderLibrary* library, unsigned processes) {
    const RenderContext context = make_render_context(loaded->scene, loaded->glass, library);
    PhotonPassSettings settings = settings_for(1);
    double processor = 0.0;
    for (auto _ : state) {
        settings.seed += processes;
        int times[2];
        if (pipe(times) != 0) {
            state.SkipWithError("no pipe");
            return;
        }
        std::fflush(nullptr);  // nothing buffered is written twice
        unsigned started = 0;
        for (; started < processes; ++started) {
            const pid_t child = fork();
            if (child < 0) {
                break;
            }
            if (child == 0) {
                const int cpu = allowed_processor(started);
                if (cpu >= 0) {
                    cpu_set_t one;
                    CPU_ZERO(&one);
                    CPU_SET(cpu, &one);
                    sched_setaffinity(0, sizeof one, &one);
                }
                settings.seed += started;
                const auto start = std::chrono::steady_clock::now();
                const double processor_start = processor_seconds();
                const PhotonPassResult result = run_photon_pass(context, settings);
                benchmark::DoNotOptimize(result.photons.data());
                const double taken[2] = {
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                    processor_seconds() - processor_start};
                const bool sent = write(times[1], taken, sizeof taken) == sizeof taken;
                _exit(sent ? 0 : 1);
            }
        }
        close(times[1]);
        double seconds = 0.0;
        unsigned reported = 0;
        for (double taken[2]; read(times[0], taken, sizeof taken) == sizeof taken; ++reported) {
            seconds += taken[0];
            processor += taken[1];
        }
        close(times[0]);
        bool all_ran = started == processes && reported == processes;
        for (unsigned k = 0; k < started; ++k) {
            int status = 0;
            all_ran = wait(&status) > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0 && all_ran;
        }
        if (!all_ran) {
            state.SkipWithError("a process's pass did not finish");
            return;
        }
        state.SetIterationTime(seconds / processes);
    }
    const double photons = static_cast<double>(state.iterations() * kPhotonsPerRun);
    state.SetItemsProcessed(static_cast<int64_t>(photons * processes));
    state.counters["per_thread"] = benchmark::Counter(photons, benchmark::Counter::kIsRate);
    state.counters["cpu_ns"] = processor * 1e9 / (photons * processes);
}

// The heap the photon map takes for each stored photon: the records and the
// tree over them.
void photon_map_memory(benchmark::State& state, const LoadedScene* loaded,
                       const ShaderLibrary* library) {
    const RenderContext context = make_render_context(loaded->scene, loaded->glass, library);
    PhotonPassSettings settings = settings_for(8);
    settings.photons = 1000000;
    const PhotonPassResult result = run_photon_pass(context, settings);
    const double stored = static_cast<double>(result.photons.size());
    double bytes = 0.0;
    for (auto _ : state) {
        const size_t before = heap_in_use();
        std::vector<StoredPhoton> photons = result.photons;
        const PhotonMap map = build_photon_map(std::move(photons));
        bytes = static_cast<double>(heap_in_use() - before);
        benchmark::DoNotOptimize(map.index.get());
    }
    state.counters["stored"] = stored;
    state.counters["bytes_per_photon"] = bytes / stored;
    state.counters["record_bytes"] = sizeof(StoredPhoton);
}

// Building the hierarchy over the triangles, and what it holds for each.
void hierarchy(benchmark::State& state, const std::vector<Triangle>* triangles) {
    Bvh bvh;
    for (auto _ : state) {
        bvh = build_bvh(*triangles);
        benchmark::DoNotOptimize(bvh.nodes.data());
    }
    const double count = static_cast<double>(triangles->size());
    state.counters["triangles"] = count;
    state.counters["references_per_triangle"] = static_cast<double>(bvh.order.size()) / count;
    state.counters["bytes_per_triangle"] =
        static_cast<double>(bvh.nodes.size() * sizeof(BvhNode) +
                            bvh.order.size() * (sizeof(uint32_t) + sizeof(TriangleCorners))) /
        count;
}

// The scene's triangles repeated on a side x side grid, a step apart along x
// and z, over one floor that spans them all: a million triangles from the
// sphere's, large ones under small.
std::vector<Triangle> tiled(const std::vector<Triangle>& triangles, int side) {
    const Bounds3 box = box_of(triangles);
    const double step = std::max(box.diagonal().x, box.diagonal().z);
    std::vector<Triangle> tiles;
    tiles.reserve(triangles.size() * side * side + 2);
    for (int i = 0; i < side; ++i) {
        for (int k = 0; k < side; ++k) {
            for (Triangle t : triangles) {
                for (Vec3& p : t.p) {
                    p = p + Vec3{i * step, 0.0, k * step};
                }
                tiles.push_back(t);
            }
        }
    }
    const double y = box.lower.y, far = side * step;
    const Vec3 a = box.lower + Vec3{0, 0, 0}, b = box.lower + Vec3{far, 0, 0},
               c = box.lower + Vec3{far, 0, far}, d = box.lower + Vec3{0, 0, far};
    Triangle floor = triangles[0];
    floor.p[0] = {a.x, y, a.z};
    floor.p[1] = {b.x, y, b.z};
    floor.p[2] = {c.x, y, c.z};
    tiles.push_back(floor);
    floor.p[1] = {d.x, y, d.z};
    tiles.push_back(floor);
    return tiles;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    static const ShaderLibrary irisfan = load_bound(IRISFAN_LIBRARY_PATH);
    static const ShaderLibrary floor = load_bound(HOST_CALLS_FLOOR_PATH);
    static std::vector<LoadedScene> scenes(std::size(kScenes));
    for (size_t i = 0; i < std::size(kScenes); ++i) {
        const std::string name = kScenes[i];
        if (!load_scene(name, &scenes[i])) {
            continue;
        }
        for (unsigned threads : {1u, 2u, 4u, 8u}) {
            const std::string suffix = "/" + name + "/threads:" + std::to_string(threads);
            benchmark::RegisterBenchmark(("pass_irisfan" + suffix).c_str(), photon_pass, &scenes[i],
                                         &irisfan, threads)
                ->UseRealTime()
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("pass_host_calls_floor" + suffix).c_str(), photon_pass,
                                         &scenes[i], &floor, threads)
                ->UseRealTime()
                ->Unit(benchmark::kMillisecond);
        }
        benchmark::RegisterBenchmark(("pass_irisfan/" + name + "/processes:8").c_str(),
                                     separate_passes, &scenes[i], &irisfan, 8u)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("photon_map_memory/" + name).c_str(), photon_map_memory,
                                     &scenes[i], &irisfan)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("hierarchy/" + name).c_str(), hierarchy,
                                     &scenes[i].scene.triangles)
            ->Unit(benchmark::kMillisecond);
        if (name == "sphere") {
            static const std::vector<Triangle> million = tiled(scenes[i].scene.triangles, 7);
            benchmark::RegisterBenchmark("hierarchy/sphere_7x7", hierarchy, &million)
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
