// SPDX-License-Identifier: Apache-2.0
// How many photons the prism scene's caustic needs, and how long its render
// takes, for the caustic's noise to fall under a target: the photons doubled
// from a small count, each render measured against one of 16 times the
// photons and another seed, all else as irisfan-caustics renders it by
// default (its size, one pass, the threads it would run on). With --passes N
// the passes are doubled instead, from N, each of --photons, and the
// 16-times render has 16 times the passes: the same first pass's reach,
// carried on further.
//
// The noise is the RMS of (Y - Y16) / Y16 over the caustic's body, Y being a
// pixel's caustic luminance and Y16 the 16-times render's: the pixels where
// Y16 is above kBodyShare of the 16-times render's bright end. Down to the
// dim edge that irisfan-caustics counts as caustic light
// (kCausticLightShare) the figure is printed too. In one pass both renders
// gather over the same radii, which do not depend on the photons, so both
// figures are noise; over passes each render's radii shrink with its
// passes, and the two renders' different blur makes most of the figure
// down to the edge, which a render of 16 times the passes cannot tell from
// noise. The 16-times render's own noise is in both. A render's time is the
// hierarchy, the camera's rays, the photons and the gathering; loading the
// scene and the library is timed apart.
//
// Exits 0 when the target was reached, 1 when a render would pass
// --max-photons first, 2 when it cannot run.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "caustics/camera_pass.h"
#include "caustics/caustic_difference.h"
#include "caustics/caustic_gather.h"
#include "caustics/film.h"
#include "caustics/gltf_loader.h"
#include "caustics/photon_passes.h"
#include "caustics/scene_glass.h"
#include "caustics/srgb_picture.h"
#include "glass/srgb.h"
#include "programs/irisfan_caustics_options.h"
#include "programs/scene_run_options.h"
#include "standin/host_seam.h"
#include "standin/shader_library.h"

namespace {

constexpr const char* kProgram = "irisfan-caustic-noise";
constexpr uint64_t kReferenceFactor = 16;
// Over the body, a render's error against the 16-times render was, in passes
// mode, at most an eighth above the noise two renders of the same passes
// show against each other, the 16-times render's own noise most of that;
// down to the dim edge, twice that noise and more.
constexpr double kBodyShare = 0.1;
// At most 10^8 photons, as irisfan-caustics takes; --max-photons too, so
// that 16 times the passes fit an int.
constexpr WholeRange kPhotonRange{1, 100000000};
constexpr WholeRange kPassRange{1, 10000};

struct Settings {
    int width = kDefaultWidth;
    int height = kDefaultHeight;
    uint64_t photons = kDefaultPhotons / 64;
    // The most whose 16-times render, one pass, fits a 32-bit process.
    uint64_t max_photons = kDefaultPhotons * 2;
    uint64_t passes = 0;  // the first render's; 0: one pass, the photons doubled
    unsigned threads = 0;
    double target = 0.03;
};

int fail(const std::string& message) {
    return report_failure(kProgram, message, kExitBadInput);
}

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

Parsed read_settings(int argc, char** argv, Settings* settings, std::string* text) {
    CLI::App app{"The photons and time the prism's caustic takes to fall under a noise target.",
                 kProgram};
    keep_conventions(app);
    app.add_option_function<std::string>(
           "--size",
           [settings](const std::string& given) {
               read_picture_size(given, &settings->width, &settings->height);
           },
           "the picture's size (default " + std::to_string(kDefaultWidth) + "x" +
               std::to_string(kDefaultHeight) + ")")
        ->type_name("WxH")
        ->check(picture_size());
    app.add_option("--photons", settings->photons,
                   "the first render's photons, or with --passes each pass's (default " +
                       std::to_string(settings->photons) + ")")
        ->type_name("N")
        ->transform(whole_in(kPhotonRange));
    app.add_option("--max-photons", settings->max_photons,
                   "stop before a render of more photons in all (default " +
                       std::to_string(settings->max_photons) + ")")
        ->type_name("N")
        ->transform(whole_in(kPhotonRange));
    app.add_option("--passes", settings->passes,
                   "double the passes, from N, instead of the photons (default: one pass)")
        ->type_name("N")
        ->transform(whole_in(kPassRange));
    app.add_option("--threads", settings->threads,
                   "threads to render on (default one for each core it may use)")
        ->type_name("N")
        ->transform(whole_in(kThreadRange));
    app.add_option("--target", settings->target, "the noise to fall under (default 0.03)")
        ->type_name("SHARE")
        ->transform(real_in({0.0, 1.0, true}));
    return parse_command_line(app, argc, argv, text);
}

struct LoadedScene {
    Scene scene;
    SceneGlass glass;
};

struct Render {
    std::vector<Rgb> radiance;  // per pixel: the caustic's
    double seconds;
};

// One render as irisfan-caustics takes it, up to the caustic's radiance.
Render render(const ShaderLibrary& library, const LoadedScene& loaded, const Settings& settings,
              uint64_t photons, int passes, uint64_t seed, unsigned threads) {
    const auto start = std::chrono::steady_clock::now();
    const RenderContext context = make_render_context(loaded.scene, loaded.glass, &library);
    CameraSettings camera{settings.width, settings.height, 2, threads, {}};
    const CameraView view = trace_camera_view(context, camera);
    const PassesRequest request{
        photons, passes, seed, threads, false, default_gather_radius(context), {}};
    std::vector<Rgb> radiance =
        caustic_radiance(view, run_photon_passes(context, view, request).caustic);
    return {std::move(radiance), seconds_since(start)};
}

struct Noise {
    double rms;  // NaN when no pixel has caustic light
    size_t pixels;
};

// Over the pixels where the reference is above `share` of its bright end.
Noise caustic_noise(const std::vector<Rgb>& render, const std::vector<Rgb>& reference,
                    double share) {
    const double floor = share * bright_luminance(reference);
    Noise noise{NAN, 0};
    double sum = 0.0;
    for (size_t k = 0; k < reference.size(); ++k) {
        const double y16 = xyz_from_linear_srgb(reference[k]).y;
        if (y16 > floor && y16 > 0.0) {
            const double share = (xyz_from_linear_srgb(render[k]).y - y16) / y16;
            sum += share * share;
            ++noise.pixels;
        }
    }
    if (noise.pixels > 0) {
        noise.rms = std::sqrt(sum / static_cast<double>(noise.pixels));
    }
    return noise;
}

}  // namespace

int main(int argc, char** argv) {
    Settings settings;
    std::string error;
    const Parsed parsed = read_settings(argc, argv, &settings, &error);
    if (parsed != Parsed::go_on) {
        return finish_command_line(kProgram, parsed, error);
    }
    const auto start = std::chrono::steady_clock::now();
    LoadedScene loaded;
    const std::string path = std::string(IRISFAN_SCENES_DIR) + "/" + kBuiltInScenes[0] + ".gltf";
    if (!load_gltf_scene(path, &loaded.scene, &error) ||
        !choose_scene_glass(loaded.scene, "", 1.0, &loaded.glass, &error)) {
        return fail(error);
    }
    ShaderLibrary library;
    if (!load_shader_library(IRISFAN_LIBRARY_PATH, &library, &error)) {
        return fail(error);
    }
    library.set_module_handle(standin_self_module());
    const unsigned threads = threads_to_run(settings.threads);
    std::printf("%s: the %s scene at %dx%d on %u thread%s; scene and library loaded in %.3f s\n",
                kProgram, kBuiltInScenes[0], settings.width, settings.height, threads,
                threads == 1 ? "" : "s", seconds_since(start));
    std::printf("%12s %7s %9s %8s %10s %8s %10s %12s\n", "photons", "passes", "noise", "pixels",
                "with edge", "pixels", "seconds", "16x seconds");
    std::fflush(stdout);
    uint64_t photons = settings.photons;
    uint64_t passes = std::max<uint64_t>(settings.passes, 1);
    while (photons * passes <= settings.max_photons) {
        const uint64_t reference_photons = settings.passes ? photons : kReferenceFactor * photons;
        const uint64_t reference_passes = settings.passes ? kReferenceFactor * passes : passes;
        try {
            const Render first =
                render(library, loaded, settings, photons, static_cast<int>(passes), 1, threads);
            const Render reference = render(library, loaded, settings, reference_photons,
                                            static_cast<int>(reference_passes), 2, threads);
            const Noise noise = caustic_noise(first.radiance, reference.radiance, kBodyShare);
            const Noise with_edge =
                caustic_noise(first.radiance, reference.radiance, kCausticLightShare);
            std::printf("%12llu %7llu %8.2f%% %8zu %9.2f%% %8zu %10.3f %12.3f\n",
                        static_cast<unsigned long long>(photons),
                        static_cast<unsigned long long>(passes), 100.0 * noise.rms, noise.pixels,
                        100.0 * with_edge.rms, with_edge.pixels, first.seconds, reference.seconds);
            std::fflush(stdout);
            if (noise.rms < settings.target) {
                return 0;
            }
        } catch (const std::bad_alloc&) {
            return fail("not enough memory for " + std::to_string(reference_photons) +
                        " photons a pass");
        }
        (settings.passes ? passes : photons) *= 2;
    }
    std::printf("noise not under %.2f %% by %llu photons in all\n", 100.0 * settings.target,
                static_cast<unsigned long long>(settings.max_photons));
    return 1;
}
