// SPDX-License-Identifier: Apache-2.0
// Photons per second through the loaded libraries, at 1 to 8 threads. With
// --ratios the run ends with the ratios that matter and their verdicts
// against the goals: a white and a coloured photon against the host-calls
// floor, a white photon against the oracle, and the library's thread scaling
// against the null shader's, all measured in this one run. Without it (a
// smoke run, whose timings are noise) no ratio is printed.
//
//   irisfan-bench [--ratios] [--irisfan=PATH] [--benchmark_filter=...]
//                 [--benchmark_repetitions=N] ...
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_host.h"
#include "standin/host_seam.h"
#include "standin/shader_library.h"

namespace {

BenchScene g_scene;

// The time goal: a white photon at most this many times the host-calls floor.
constexpr double kWhiteTimeGoal = 2.5;
// The scaling goal: the library's speed-up at least this share of the null
// shader's.
constexpr double kScalingGoal = 0.95;

void send_white(benchmark::State& state, const ShaderLibrary* library, RenderState* render_state,
                irisfan_params* params) {
    Color energy = g_scene.white;
    for (auto _ : state) {
        library->irisfan(&energy, render_state, params);
    }
    benchmark::DoNotOptimize(bench_energy_sink());
    state.SetItemsProcessed(state.iterations());
}

void send_coloured(benchmark::State& state, const ShaderLibrary* library) {
    RenderState* render_state = chain_head(&g_scene, 1);
    unsigned i = 0;
    for (auto _ : state) {
        library->irisfan(&g_scene.coloured[i], render_state, &g_scene.params.params);
        i = (i + 1) % kColouredEnergies;
    }
    benchmark::DoNotOptimize(bench_energy_sink());
    state.SetItemsProcessed(state.iterations());
}

// Each photon comes right after a new handle, so it binds three functions.
void send_first_photon(benchmark::State& state, const ShaderLibrary* library, void* host) {
    Color energy = g_scene.white;
    for (auto _ : state) {
        library->set_module_handle(host);
        library->irisfan(&energy, chain_head(&g_scene, 1), &g_scene.params.params);
    }
    benchmark::DoNotOptimize(bench_energy_sink());
    state.SetItemsProcessed(state.iterations());
}

// 1, 2, 4 and 8 threads; as many as there are cores, when fewer than 8.
std::vector<int> thread_counts() {
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const int most = std::min(8, cores);
    std::vector<int> counts;
    for (int n = 1; n < most; n *= 2) {
        counts.push_back(n);
    }
    counts.push_back(most);
    return counts;
}

// Keeps photons per second by benchmark name while the console reporter
// prints as usual. When repeated, the fastest repetition counts: on a shared
// machine the other work only ever slows a repetition down, so the fastest is
// the one least disturbed, for the library and its floors alike.
class RateKeeper : public benchmark::ConsoleReporter {
  public:
    // Colours only on a terminal, so that logs stay plain text.
    RateKeeper() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration) {
                continue;
            }
            const auto rate = run.counters.find("items_per_second");
            if (rate != run.counters.end()) {
                double& best = rates[run.run_name.str()];
                best = std::max(best, rate->second.value);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Photons per second of `name` at `threads`; 0 when it did not run.
    double rate(const std::string& name, int threads) const {
        const auto found = rates.find(name + "/real_time/threads:" + std::to_string(threads));
        return found == rates.end() ? 0.0 : found->second;
    }

  private:
    std::map<std::string, double> rates;
};

void print_summary(const RateKeeper& keeper, int most_threads) {
    const double floor = keeper.rate("host_calls_floor/white", 1);
    const double null_1 = keeper.rate("null_shader/white", 1);
    const double null_n = keeper.rate("null_shader/white", most_threads);
    std::printf("\nsummary, from this run:\n");
    for (const char* name :
         {"irisfan/white", "irisfan/coloured", "oracle/white", "oracle/coloured"}) {
        const double rate = keeper.rate(name, 1);
        if (floor > 0.0 && rate > 0.0) {
            std::printf(
                "  %-24s %.2f times the host-calls floor's time per photon%s\n", name, floor / rate,
                std::string(name) == "irisfan/white"
                    ? (floor / rate <= kWhiteTimeGoal ? " (goal 2.5: met)" : " (goal 2.5: MISSED)")
                    : "");
        }
    }
    const double white_1 = keeper.rate("irisfan/white", 1);
    const double white_n = keeper.rate("irisfan/white", most_threads);
    // Against the same rules written the plain way: unlike the floor, a
    // library with arithmetic of its own, whose time moves with the
    // machine's as the library's does.
    const double plain_1 = keeper.rate("oracle/white", 1);
    if (plain_1 > 0.0 && white_1 > 0.0) {
        std::printf("  %-24s %.2f of oracle/white's time per photon\n", "irisfan/white",
                    plain_1 / white_1);
    }
    if (most_threads > 1 && null_1 > 0.0 && null_n > 0.0 && white_1 > 0.0 && white_n > 0.0) {
        const double null_speed_up = null_n / null_1;
        const double speed_up = white_n / white_1;
        const double share = speed_up / null_speed_up;
        std::printf(
            "  speed-up from 1 to %d threads: irisfan %.2f, null shader %.2f, share %.3f%s\n",
            most_threads, speed_up, null_speed_up, share,
            share >= kScalingGoal ? " (goal 0.95: met)" : " (goal 0.95: MISSED)");
    }
}

// The program's own options, taken out before the benchmark library reads
// the rest: `--irisfan=PATH` measures another build of the library against
// the same floors, `--ratios` prints the ratios and verdicts at the end.
struct BenchOptions {
    const char* irisfan_path = IRISFAN_LIBRARY_PATH;
    bool ratios = false;
};

BenchOptions take_own_options(int* argc, char** argv) {
    static const std::string kLibraryFlag = "--irisfan=";
    BenchOptions options;
    int kept = 1;
    for (int i = 1; i < *argc; ++i) {
        const std::string argument = argv[i];
        if (argument.rfind(kLibraryFlag, 0) == 0) {
            options.irisfan_path = argv[i] + kLibraryFlag.size();
        } else if (argument == "--ratios") {
            options.ratios = true;
        } else {
            argv[kept++] = argv[i];
        }
    }
    *argc = kept;
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    const BenchOptions options = take_own_options(&argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 2;
    }
    ShaderLibrary irisfan, null_shader, host_calls_floor, oracle;
    std::string error;
    if (!load_shader_library(options.irisfan_path, &irisfan, &error) ||
        !load_shader_library(NULL_SHADER_PATH, &null_shader, &error) ||
        !load_shader_library(HOST_CALLS_FLOOR_PATH, &host_calls_floor, &error) ||
        !load_shader_library(ORACLE_PATH, &oracle, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    make_bench_scene(&g_scene);
    void* host = standin_self_module();
    for (const ShaderLibrary* library : {&irisfan, &null_shader, &host_calls_floor, &oracle}) {
        library->set_module_handle(host);
    }
    irisfan_params* params = &g_scene.params.params;

    std::vector<benchmark::internal::Benchmark*> cases = {
        benchmark::RegisterBenchmark("null_shader/white", send_white, &null_shader,
                                     chain_head(&g_scene, 1), params),
        benchmark::RegisterBenchmark("host_calls_floor/white", send_white, &host_calls_floor,
                                     chain_head(&g_scene, 1), params),
        benchmark::RegisterBenchmark("irisfan/white", send_white, &irisfan, chain_head(&g_scene, 1),
                                     params),
        benchmark::RegisterBenchmark("irisfan/coloured", send_coloured, &irisfan),
        benchmark::RegisterBenchmark("irisfan/white_connected", send_white, &irisfan,
                                     &g_scene.connected_state, params),
        benchmark::RegisterBenchmark("irisfan/white_chain_4", send_white, &irisfan,
                                     chain_head(&g_scene, 4), params),
        benchmark::RegisterBenchmark("irisfan/white_chain_16", send_white, &irisfan,
                                     chain_head(&g_scene, 16), params),
        benchmark::RegisterBenchmark("irisfan/first_photon", send_first_photon, &irisfan, host),
        benchmark::RegisterBenchmark("oracle/white", send_white, &oracle, chain_head(&g_scene, 1),
                                     params),
        benchmark::RegisterBenchmark("oracle/coloured", send_coloured, &oracle),
    };
    const std::vector<int> threads = thread_counts();
    for (benchmark::internal::Benchmark* bench : cases) {
        bench->UseRealTime();
        for (int n : threads) {
            bench->Threads(n);
        }
    }

    RateKeeper keeper;
    benchmark::RunSpecifiedBenchmarks(&keeper);
    if (options.ratios) {
        print_summary(keeper, threads.back());
    }
    benchmark::Shutdown();
    return 0;
}
