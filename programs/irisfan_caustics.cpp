// SPDX-License-Identifier: Apache-2.0
// irisfan-caustics: the caustics that glass throws in a 3-D scene, rendered
// with photons traced through the glass by the irisfan library, loaded by
// file name as a rendering host loads it.
#include <chrono>
#include <cstdio>
#include <new>
#include <stdexcept>
#include <string>

#include "caustics/camera_choice.h"
#include "caustics/camera_pass.h"
#include "caustics/caustic_difference.h"
#include "caustics/caustic_gather.h"
#include "caustics/exr_picture.h"
#include "caustics/film.h"
#include "caustics/gltf_loader.h"
#include "caustics/hue_landing.h"
#include "caustics/photon_passes.h"
#include "caustics/scene_glass.h"
#include "caustics/srgb_picture.h"
#include "display/png_writer.h"
#include "display/progress.h"
#include "glass/glass_params.h"
#include "programs/camera_picture.h"
#include "programs/counted.h"
#include "programs/installed_files.h"
#include "programs/irisfan_caustics_options.h"
#include "programs/irisfan_caustics_report.h"
#include "programs/picture_label.h"
#include "programs/program_exit.h"
#include "programs/program_outputs.h"
#include "programs/program_seam.h"
#include "programs/run_fit.h"
#include "standin/host_seam.h"
#include "standin/printf_string.h"
#include "standin/quoted.h"

namespace {

constexpr const char* kProgram = "irisfan-caustics";

// Reports and hands back the status in one step, so that a stage of run() can leave with a single
// return.
int fail(const std::string& message, int status) {
    return report_failure(kProgram, message, status);
}

// The match is exact, case and all. A name such as "Prism" is not taken for "prism" here: it goes
// to the loader as a file name, and built_in_scene_hint, which ignores the case of what was given,
// may then suggest the scene.
bool is_built_in_scene(const std::string& name) {
    for (const char* scene : kBuiltInScenes) {
        if (name == scene) {
            return true;
        }
    }
    return false;
}

// Times the phases of the run, one after the other.
struct PhaseClock {
    // Not owned: run() points it at the report's own list, which must outlive the clock.
    std::vector<PhaseTime>* phases;
    // Set when the clock is made, so the first lap counts from the clock's declaration.
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    // Records the time since `start` under `name` and begins the next phase at the same reading of
    // the clock, so that no time falls between two laps. The callers pass string literals, which
    // last as long as the report that shows them.
    void lap(const char* name) {
        const auto now = std::chrono::steady_clock::now();
        phases->push_back({name, std::chrono::duration<double>(now - start).count()});
        start = now;
    }
};

// The stages stand in order of cost: the options, the glass, the scene, the library and the
// outputs can each refuse the run before the first ray is traced. Only then are the materials
// initialised, the camera's view and the photons traced, the picture encoded in memory, and at the
// end the outputs written and the library unloaded.
int run(int argc, char** argv) {
    CausticsOptions options;
    std::string error;
    const Parsed parsed = parse_caustics_options(argc, argv, &options, &error);
    // Anything but go_on ends the run here. On a request for help `error` holds the help text, not
    // a message.
    if (parsed != Parsed::go_on) {
        return finish_command_line(kProgram, parsed, error);
    }
    if (!options.glass.empty()) {
        // A glass that cannot be made is refused before any work, scene or no.
        irisfan_params params;
        std::string reason;
        // Only the verdict is wanted: these params are dropped, and the ones the shader gets come
        // from choose_scene_glass once the scene is known.
        const GlassVerdict verdict =
            glass_shader_params(options.glass, options.white, &params, &reason);
        if (!verdict) {
            // The pointer to the list goes only with an unknown name, since for another refusal
            // the name itself was found.
            if (verdict.refused == GlassVerdict::unknown_name) {
                reason += " (irisfan-glass --list shows them all)";
            }
            return fail("--glass " + quoted_input(options.glass) + ": " + reason, kExitBadInput);
        }
    }
    // Judged before the scene is read, so without --size the width and height are still the
    // defaults of CausticsOptions. Memory that runs out later all the same is caught around the
    // render.
    if (!render_fits(options.width, options.height, options.photons, options.reference, &error)) {
        return fail(error, kExitFailed);
    }

    std::string scene_file = options.scene;
    // A built-in name is looked up first, so it wins over a file of that name in the current
    // folder. For any other name the && stops before the search, and scene_file stays as given.
    if (is_built_in_scene(options.scene) &&
        !find_built_in_scene(options.scene, &scene_file, &error)) {
        return fail("the built-in scene " + options.scene + ": " + error, kExitFailed);
    }
    Scene scene;
    if (!load_gltf_scene(scene_file, &scene, &error)) {
        // The loader's message names the file; a name that is no file may
        // have meant a built-in scene.
        const bool no_such_file = error == scene_file + ": cannot be read";
        // The test above compares the loader's whole message, so rewording it in the loader would
        // silently drop the hint. A built-in scene gets none, as its name was right.
        return fail(error + (no_such_file && !is_built_in_scene(options.scene)
                                 ? built_in_scene_hint(options.scene)
                                 : ""),
                    kExitFailed);
    }
    if (!options.camera.empty() && !choose_camera(&scene, options.camera, &error)) {
        return fail(scene_file + ": --camera " + quoted_input(options.camera) + ": " + error,
                    kExitFailed);
    }
    // Comes after choose_camera, because the size follows the shape of the camera that was picked.
    if (!options.size_given) {
        picture_size_for(scene.camera, &options.width, &options.height);
    }
    // Indexed like scene.materials: params[m] and choices[m] belong to materials[m], here and in
    // the report.
    SceneGlass glass;
    if (!choose_scene_glass(scene, options.glass, options.white, &glass, &error)) {
        return fail(scene_file + ": " + error, kExitFailed);
    }

    ShaderLibrary library;
    std::string library_path;
    if (!load_program_library(options.library, &library, &library_path, &error)) {
        return fail(error, kExitFailed);
    }

    // Opened before the render, so that an output that cannot be opened ends the run now and not
    // after minutes of tracing. `status` is read only when the call fails.
    ProgramOutputs outputs;
    int status;
    if (!open_program_outputs(options.out, options.json, scene.files_read, &outputs, &error,
                              &status)) {
        return fail(error, status);
    }

    // Settled once, so that the camera, the photon passes and the report all go by the same
    // number.
    const unsigned threads = threads_to_run(options.threads);
    // Filled by position, so the values must keep the order in which CausticsReport declares its
    // members. It points at the local scene and glass. The four null pointers stand for the
    // irisfan result, the reference, the difference and the noise, and are set as each comes to
    // exist; a reference still null tells run_text and json_text to leave out the comparison.
    CausticsReport report{options.scene,
                          scene_file,
                          &scene,
                          &glass,
                          !options.glass.empty(),
                          options.photons,
                          options.passes,
                          options.seed,
                          threads,
                          options.width,
                          options.height,
                          nullptr,
                          nullptr,
                          nullptr,
                          nullptr,
                          {},
                          false,
                          {}};
    // When an output goes to standard output the text moves to stderr, so that the two do not mix
    // in one stream.
    std::FILE* const table = to_standard_output(outputs) ? stderr : stdout;
    // Printed before the render, so that notes such as a light that misses the glass can be read
    // while it runs.
    if (!options.quiet) {
        print_as_it_goes(table, printf_string("%s: %s, version %d\n", kProgram,
                                              library_path.c_str(), library.version()) +
                                    scene_text(report));
    }

    // Set before the first init, so that the library has the handle by the time it is called. Each
    // glass material is then initialised with its own params; the loop after the render calls exit
    // for the same materials with the same addresses, so `glass` must not move or change in
    // between.
    library.set_module_handle(standin_self_module());
    for (size_t m = 0; m < scene.materials.size(); ++m) {
        if (scene.materials[m].glass) {
            HostBoolean init_req = 1;
            library.init(nullptr, &glass.params[m], &init_req);
        }
    }

    ProgressBar progress = make_progress(!options.quiet && stderr_is_terminal(), stderr_columns);
    // Serves both handlers below. It ends the bar before reporting, and it names the size actually
    // rendered, which may have come from the camera.
    const auto out_of_memory = [&] {
        finish_progress(&progress);
        // No fewer photons to suggest below one.
        return fail(scene_file + ": not enough memory for " + counted(options.photons, "photon") +
                        " a pass and a picture of " + std::to_string(options.width) + "x" +
                        std::to_string(options.height) +
                        (options.reference ? " with --reference" : "") + " in this process (" +
                        (options.photons > 1 ? "give fewer --photons or a smaller --size"
                                             : "give a smaller --size") +
                        ")",
                    kExitFailed);
    };
    // Made just before the render, so that loading the scene and the library counts in no phase.
    PhaseClock clock{&report.phases};
    std::vector<unsigned char> encoded;  // the picture as --out names it, PNG or EXR
    // Declared outside the try block because the report keeps pointers to them, and run_text and
    // json_text read them after it.
    PassesResult irisfan;
    PassesResult reference;
    CausticDifference difference{};
    CausticNoise noise{};
    try {
        const RenderContext context = make_render_context(scene, glass, &library);
        clock.lap("hierarchy");
        CameraSettings camera{options.width, options.height, 2, threads, {}};
        camera.progress = [&progress](uint64_t done, uint64_t total) {
            update_progress(&progress, "tracing the camera's rays", done, total);
        };
        // Traced once and used for every photon run below, so that the renders differ by their
        // photons and not by their camera rays.
        const CameraView view = trace_camera_view(context, camera);
        clock.lap("camera");

        // One request serves up to four runs. Only its seed, hues and spectral fields change
        // between them, so the photon count, the passes and the gather radius are equal and the
        // renders can be compared.
        PassesRequest request{options.photons,
                              options.passes,
                              options.seed,
                              threads,
                              false,
                              default_gather_radius(context),
                              {}};
        // Held outside the callback, so that the text handed to update_progress outlives the call.
        // `render` is captured by reference too: assigning it below changes the prefix, as in
        // "reference " followed by the phase and ", pass 2 of 3".
        std::string phase_words;
        const char* render = "";
        request.progress = [&](const char* phase, int pass, uint64_t done, uint64_t total) {
            phase_words = std::string(render) + phase;
            if (options.passes > 1) {
                phase_words +=
                    ", pass " + std::to_string(pass) + " of " + std::to_string(options.passes);
            }
            update_progress(&progress, phase_words.c_str(), done, total);
        };
        request.hues = options.reference;  // only the two renders' hues are compared
        irisfan = run_photon_passes(context, view, request);
        report.irisfan = &irisfan;
        report.phases.push_back({"photons", irisfan.photon_seconds});
        report.phases.push_back({"gathering", irisfan.gather_seconds});
        // The photon runs time themselves, so the clock restarts here; otherwise the lap named
        // "picture" would count their time again.
        clock.start = std::chrono::steady_clock::now();
        if (options.reference) {
            request.spectral = true;
            render = "reference ";
            reference = run_photon_passes(context, view, request);
            report.reference = &reference;
            report.phases.push_back({"reference photons", reference.photon_seconds});
            report.phases.push_back({"reference gathering", reference.gather_seconds});
            // Each render again, from photon streams the run has not drawn
            // on: how far apart two renders that agree would still be.
            request.seed = pass_seed(options.seed, options.passes);
            // Only the caustics of the second seeds are used, so their hues need not be gathered.
            request.hues = false;
            double again_seconds = 0.0;
            // Runs one render again under the new seed and keeps just its caustic radiance; the
            // rest of the result is freed on return. The time of both calls adds up to one phase.
            const auto again = [&](bool spectral, const char* words) {
                request.spectral = spectral;
                render = words;
                const PassesResult result = run_photon_passes(context, view, request);
                again_seconds += result.photon_seconds + result.gather_seconds;
                return caustic_radiance(view, result.caustic);
            };
            // Held in a variable and not called among the arguments below: both calls change
            // `request`, `render` and the seconds, and C++ does not fix the order in which
            // arguments are evaluated.
            const std::vector<Rgb> irisfan_again = again(false, "second seed ");
            noise = caustic_noise(caustic_radiance(view, irisfan.caustic), irisfan_again,
                                  caustic_radiance(view, reference.caustic),
                                  again(true, "second seed reference "));
            report.noise = &noise;
            report.phases.push_back({"second seeds", again_seconds});
            clock.start = std::chrono::steady_clock::now();
        }

        show_progress_step(&progress, "encoding the picture");
        std::vector<Rgb> linear = view_radiance(view, irisfan.caustic, 0.0);
        // Measured before any room light is added: the room's light is derived from the exposure,
        // so it cannot take part in setting it.
        const double exposure = picture_exposure(linear);
        const double room = room_light(exposure);
        if (options.reference) {
            difference = caustic_difference(caustic_radiance(view, irisfan.caustic),
                                            caustic_radiance(view, reference.caustic));
            report.difference = &difference;
            report.hues = compare_hue_landings(irisfan.hues, reference.hues);
            // The landings are reported only where compare_hue_landings finds one spectrum; else
            // the texts leave the hues out.
            report.has_hues = report.hues.one_spectrum;
        }
        if (is_exr_name(options.out)) {
            // The scene's own light: the room's glow is for the eye, at an
            // exposure.
            LinearPicture picture{options.width, options.height, linear};
            if (options.reference) {
                picture = side_by_side(picture,
                                       LinearPicture{options.width, options.height,
                                                     view_radiance(view, reference.caustic, 0.0)});
            }
            encoded = exr_bytes(picture);
        } else {
            // The room's light added in place: a picture's radiance is held once.
            add_room_light(view, room, &linear);
            Picture picture = tone_map(linear, options.width, options.height, exposure);
            // Swapping with an empty vector gives the memory back at once, which clear() would
            // not, before the reference's radiance is built.
            std::vector<Rgb>().swap(linear);
            if (options.reference) {
                // At the same exposure, so that the two compare as they are.
                Picture other = tone_map(view_radiance(view, reference.caustic, room),
                                         options.width, options.height, exposure);
                // Labelled before they are joined, so that each label is placed within its own
                // half.
                label_picture(&picture, "irisfan");
                label_picture(&other, "reference");
                picture = side_by_side(picture, other);
            }
            encoded = encode_png(picture);
        }
        clock.lap("picture");
        finish_progress(&progress);
    } catch (const std::bad_alloc&) {
        return out_of_memory();
    } catch (const std::length_error&) {
        // A vector asked for more than a 32-bit process can address.
        return out_of_memory();
    }
    for (size_t m = 0; m < scene.materials.size(); ++m) {
        if (scene.materials[m].glass) {
            library.exit(nullptr, &glass.params[m]);
        }
    }

    // The picture is whole in memory by now, so a render that fails writes no part of it here.
    if (!finish_program_outputs(&outputs, encoded, options.json ? json_text(report) : "", &error)) {
        return fail(error, kExitFailed);
    }
    if (!options.quiet) {
        // With --reference the file holds two pictures and the gap between them: at 960 wide that
        // is 1920 plus kSideBySideGap.
        print_as_it_goes(
            table, run_text(report) +
                       printf_string(
                           "wrote %s (%dx%d) on %u thread%s\n", options.out.c_str(),
                           options.reference ? 2 * options.width + kSideBySideGap : options.width,
                           options.height, threads, threads == 1 ? "" : "s"));
    }
    // Last, since the exit calls above run code inside the library.
    unload_shader_library(&library);
    return finish_standard_output(kProgram, 0);
}

}  // namespace

int main(int argc, char** argv) {
    return run_program(kProgram, run, argc, argv);
}
