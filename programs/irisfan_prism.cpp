// SPDX-License-Identifier: Apache-2.0
// irisfan-prism: a white beam traced through a glass prism by the irisfan
// library, loaded by file name as a rendering host loads it. Writes a picture
// of the fan of colours and prints a table of what came out.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "display/png_writer.h"
#include "display/progress.h"
#include "glass/angle.h"
#include "glass/catalogue.h"
#include "glass/glass_params.h"
#include "glass/wavelength_colour.h"
#include "prism/beam_comparison.h"
#include "prism/picture.h"
#include "prism/prism_formula.h"
#include "prism/reference_beam.h"
#include "prism/run_scene.h"
#include "programs/command_line.h"
#include "programs/counted.h"
#include "programs/installed_files.h"
#include "programs/irisfan_prism_options.h"
#include "programs/irisfan_prism_report.h"
#include "programs/program_exit.h"
#include "programs/program_outputs.h"
#include "programs/program_seam.h"
#include "standin/host_seam.h"
#include "standin/printf_string.h"

namespace {

// Runs one prism trace from the command line to the written picture. The options become shader
// parameters and a scene geometry, and settings that no light could get through are refused before
// the library is loaded or an output opened. The library is then initialised, the photons are
// traced, and the result is turned into a picture, an optional JSON report and a table. With a
// reference glass, a second beam computed from its dispersion is set beside the library's.
// Failures end in a message and an exit status that tells bad input from a failed run.
int fail(const std::string& message, int status) {
    return report_failure("irisfan-prism", message, status);
}

int run(int argc, char** argv) {
    PrismOptions options;
    std::string error;
    const Parsed parsed = parse_prism_options(argc, argv, &options, &error);
    if (parsed != Parsed::go_on) {
        return finish_command_line("irisfan-prism", parsed, error);
    }

    SceneSetup setup{};
    std::string warning;
    if (!resolve_params(options, &setup.params, &error, &warning)) {
        return fail(error, kExitBadInput);
    }
    // A warning doesn't stop the run, and --quiet silences it; errors are reported either way.
    if (!warning.empty() && !options.quiet) {
        std::fprintf(stderr, "irisfan-prism: warning: %s\n", warning.c_str());
    }
    const double apex = radians(options.apex_deg);
    double incidence = radians(options.incidence_deg);
    if (options.incidence_min) {
        // "min" aims for the middle of the two indices, so that the fan spreads to both sides of
        // the symmetric path. At minimum deviation sin(i) = n sin(A/2): for n = 1.5 and A = 60
        // degrees that is 0.75, so i is about 48.6 degrees. At A = 90 degrees it would be 1.06,
        // which has no angle, hence the NaN test.
        const double mid = (static_cast<double>(setup.params.ior_red) +
                            static_cast<double>(setup.params.ior_magenta)) /
                           2.0;
        incidence = minimum_deviation_incidence(apex, mid);
        if (std::isnan(incidence)) {
            // Then none of that index gets through at any incidence either:
            // A is at least twice the critical angle. Suggested: the apex
            // where it meets the prism as the default prism's mid index does,
            // at minimum deviation, which lets the whole beam through.
            const double default_mid = (static_cast<double>(kDefaultGlass.ior_red) +
                                        static_cast<double>(kDefaultGlass.ior_magenta)) /
                                       2.0;
            // A freshly made PrismOptions supplies the default apex, whatever --apex was given.
            const double default_incidence =
                minimum_deviation_incidence(radians(PrismOptions{}.apex_deg), default_mid);
            // The same relation solved for the apex, A = 2 asin(sin(i) / n): with i = 48.6 degrees
            // and n = 2 it gives about 44 degrees.
            const double suggested = degrees(minimum_deviation_apex(default_incidence, mid));
            char message[300];
            // The suggested apex is rounded down, 43.87 to 43.8, so that the printed value is
            // never wider than the computed one.
            std::snprintf(message, sizeof message,
                          "--incidence \"min\": no ray has minimum deviation through an apex of "
                          "%g deg at index %g (n sin(A/2) >= 1), and none of that index gets "
                          "through it at any incidence; give a smaller --apex: at %.1f it meets "
                          "the prism at %.1f deg, as in the default prism",
                          options.apex_deg, mid, std::floor(suggested * 10.0) / 10.0,
                          degrees(default_incidence));
            return fail(message, kExitBadInput);
        }
    }
    // The screen holds both fans: the white beam's indices and, with the
    // reference, the glass's over the spectrum.
    const CatalogueGlass* reference = options.reference ? find_glass(options.glass) : nullptr;
    // Either end of the spectrum falling outside the formula's range is enough for the warning.
    // The run goes on with the extrapolated index.
    if (reference != nullptr && !options.quiet &&
        (reference->shortest_nm > kSpectrumFirst_nm || reference->longest_nm < kSpectrumLast_nm)) {
        std::fprintf(stderr,
                     "irisfan-prism: warning: --reference: %s's formula is given for %g to %g nm: "
                     "over the spectrum's %g to %g nm its index is extrapolated\n",
                     reference->name, reference->shortest_nm, reference->longest_nm,
                     kSpectrumFirst_nm, kSpectrumLast_nm);
    }
    // Taken with min and max because the parameters may put either index higher.
    double index_lo = std::min(setup.params.ior_red, setup.params.ior_magenta);
    double index_hi = std::max(setup.params.ior_red, setup.params.ior_magenta);
    if (reference != nullptr) {
        // A glass's index falls as the wavelength grows, so the long end of the spectrum gives the
        // lowest index and the short end the highest.
        index_lo = std::min(index_lo, refractive_index(reference->dispersion, kSpectrumLast_nm));
        index_hi = std::max(index_hi, refractive_index(reference->dispersion, kSpectrumFirst_nm));
    }
    setup.geometry = make_scene_geometry(apex, incidence, index_lo, index_hi);
    // An incidence given in degrees is passed on as typed, without a trip through radians that
    // could change its last digits. The last field tells whether it was given or worked out by
    // "min".
    const PrismAngles angles{options.apex_deg,
                             options.incidence_min ? degrees(incidence) : options.incidence_deg,
                             !options.incidence_min};
    double failing_nm = 0.0;
    // failing_nm is set by the call and is read only when it reports failure.
    if (reference != nullptr &&
        !reference_gets_through(setup.geometry, reference->dispersion, &failing_nm)) {
        char message[300];
        std::snprintf(message, sizeof message,
                      "--reference: light of %g nm does not get through this prism of %s: total "
                      "internal reflection at its second face (choose another --apex or "
                      "--incidence)",
                      failing_nm, reference->name);
        return fail(message, kExitBadInput);
    }

    ShaderLibrary library;
    std::string library_path;
    if (!load_program_library(options.library, &library, &library_path, &error)) {
        return fail(error, kExitFailed);
    }

    ProgramOutputs outputs;
    int status;
    // Opened before the tracing, so that an output that can't be opened ends the run before time
    // is spent on photons. The call chooses the status, as the cause may lie in the input or in
    // the run.
    if (!open_program_outputs(options.out, options.json, {}, &outputs, &error, &status)) {
        return fail(error, status);
    }

    library.set_module_handle(standin_self_module());
    setup.library = &library;
    HostBoolean init_req = 1;
    // The calls made by run_scene must fall between this init and the exit below. Both get the
    // address of the same setup.params, so setup has to stay in place until then.
    library.init(nullptr, &setup.params, &init_req);

    const unsigned threads = threads_to_run(options.threads);
    // An output on standard output keeps it to itself; the table moves aside.
    std::FILE* const table = to_standard_output(outputs) ? stderr : stdout;
    if (!options.quiet) {
        print_as_it_goes(table, printf_string("irisfan-prism: %s, version %d\n",
                                              library_path.c_str(), library.version()) +
                                    table_head_text(setup, options.photons, options.seed, angles));
    }
    // The bar is drawn on stderr, and only if that is a terminal, so redirected output doesn't
    // fill with progress lines.
    ProgressBar progress = make_progress(!options.quiet && stderr_is_terminal(), stderr_columns);
    // Holds pointers to setup and progress, which must outlive run_scene.
    RunRequest request{&setup,  options.photons, options.seed,   options.sampling,
                       threads, options.width,   options.height, &progress};
    ComparisonLayout layout{};
    if (reference != nullptr) {
        request.reference = &reference->dispersion;
        // Each beam's picture takes its place in the one of the size asked for.
        layout = lay_out_comparison(options.width, options.height, "irisfan",
                                    std::string("reference: ") + reference->name);
        // Each beam is traced at the size of its own panel, not of the whole picture: a panel from
        // 0 to 640 gives a width of 640. This has to be set before run_scene, and the same layout
        // places the panels afterwards.
        request.width = layout.scenes[0].right - layout.scenes[0].left;
        request.height = layout.scenes[0].bottom - layout.scenes[0].top;
    }
    const RunResult run = run_scene(request);
    library.exit(nullptr, &setup.params);

    // The report points at setup and run instead of owning them. Its comparison stays null without
    // a reference.
    RunReport report{&setup, &run, options.photons, options.seed, threads, angles, nullptr, {}};
    BeamComparison comparison{};
    show_progress_step(&progress, "encoding the picture");
    Picture picture;
    if (reference != nullptr) {
        comparison = compare_beams(run, setup.geometry, reference->dispersion, options.photons);
        report.comparison = &comparison;
        report.reference_glass = reference->name;
        picture = compose_comparison_picture(run, setup.geometry, comparison, layout);
    } else {
        picture = compose_picture(run, setup.geometry);
    }
    const std::vector<unsigned char> png = encode_png(picture);
    // The bar is ended before the table or an error message is printed, so that they don't run
    // into its line.
    finish_progress(&progress);
    // Without --json an empty text is passed. The "wrote" line below is printed only once this has
    // succeeded.
    if (!finish_program_outputs(&outputs, png, options.json ? json_text(report) : "", &error)) {
        return fail(error, kExitFailed);
    }

    if (!options.quiet) {
        print_as_it_goes(
            table,
            table_text(report) + printf_string("wrote %s (%dx%d, %s drawn) in %.2f s on %s\n",
                                               options.out.c_str(), picture.width, picture.height,
                                               counted(run.drawn_paths, "photon path").c_str(),
                                               run.seconds, counted(threads, "thread").c_str()));
    }
    // Comes after the last use of library; from here on its functions can't be called.
    unload_shader_library(&library);
    return finish_standard_output("irisfan-prism", 0);
}

}  // namespace

int main(int argc, char** argv) {
    return run_program("irisfan-prism", run, argc, argv);
}
