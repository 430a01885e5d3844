// SPDX-License-Identifier: Apache-2.0
#include "programs/irisfan_prism_options.h"

#include <cctype>

#include "glass/catalogue.h"
#include "glass/glass_params.h"
#include "programs/glass_limits.h"
#include "programs/parameters.h"
#include "programs/shortest_float.h"

namespace {

const char kDescription[] =
    "Traces a white beam through a glass prism with the irisfan photon shader and\n"
    "writes a picture of the fan of colours and a table of what came out.";

// At most 10^9 photons: the screen's fixed-point sums stay exact and in range.
constexpr WholeRange kPhotonRange{1, 1000000000};
constexpr RealRange kApexRange{0.0, 180.0, true};
constexpr RealRange kIncidenceRange{-90.0, 90.0, true};

// `help` with the range and the default: "photons to trace, from 1 to 10 (default 5)".
std::string with_range(const std::string& help, const std::string& range,
                       const std::string& default_value) {
    return help + ", " + range + " (default " + default_value + ")";
}

void read_incidence(const GivenOption& given, PrismOptions* options) {
    const std::string& text = given.values[0];
    double number;
    // Without regard to case, as glass names are.
    std::string lowered = text;
    for (char& c : lowered) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (lowered == "min") {
        options->incidence_min = true;
        return;
    }
    if (!parse_real(text, &number)) {
        refuse_value(given.name, text, "neither a number nor min");
    }
    options->incidence_deg = read_real(given, text, kIncidenceRange);
    options->incidence_min = false;
}

}  // namespace

Parsed parse_prism_options(int argc, const char* const* argv, PrismOptions* options,
                           std::string* text) {
    *options = PrismOptions{};
    CLI::App app{kDescription, "irisfan-prism"};
    add_valued_option(app, "--photons", "N",
                      with_range("photons to trace", range_text(kPhotonRange), "1000000"),
                      [options](const GivenOption& given) {
                          options->photons = read_whole(given, given.values[0], kPhotonRange);
                      });
    add_valued_option(app, "--threads", "N",
                      with_range("threads to trace on", range_text(kThreadRange), "one a core"),
                      [options](const GivenOption& given) {
                          options->threads = static_cast<unsigned>(
                              read_whole(given, given.values[0], kThreadRange));
                      });
    add_valued_option(
        app, "--seed", "S",
        with_range("seed of the photons' random streams", range_text(kSeedRange), "1"),
        [options](const GivenOption& given) {
            options->seed = read_whole(given, given.values[0], kSeedRange);
        });
    add_valued_option(app, "--apex", "DEG",
                      with_range("the prism's apex angle", range_text(kApexRange), "60"),
                      [options](const GivenOption& given) {
                          options->apex_deg = read_real(given, given.values[0], kApexRange);
                      });
    add_valued_option(app, "--incidence", "DEG|min",
                      with_range("the beam's angle to the first face's normal, towards the apex "
                                 "positive, or min (any case): minimum deviation at the mid "
                                 "index",
                                 range_text(kIncidenceRange), "min"),
                      [options](const GivenOption& given) { read_incidence(given, options); });
    CLI::Option* glass = add_valued_option(
        app, "--glass", "NAME",
        "take all five parameters from a catalogue glass (irisfan-glass --list shows them), "
        "balanced to white (default: none, the parameters' own defaults)",
        [options](const GivenOption& given) { options->glass = given.values[0]; });
    add_valued_option(app, "--white", "K",
                      with_range("with --glass: mean outgoing energy of white light",
                                 range_text(kWhiteRange), "1"),
                      [options](const GivenOption& given) {
                          options->white = read_real(given, given.values[0], kWhiteRange);
                      })
        ->needs(glass);
    add_valued_option(
        app, "--indices", "fit|wavelengths",
        "with --glass: how the glass gives ior_red and ior_magenta, fit (default: "
        "least squares at the ramp's pure hues) or wavelengths (its index at 700 "
        "and 400 nm), as irisfan-glass --indices",
        [options](const GivenOption& given) {
            const IndexChoice choices[] = {IndexChoice::fit, IndexChoice::wavelengths};
            options->index_choice =
                choices[read_choice(given, given.values[0], {"fit", "wavelengths"})];
        })
        ->needs(glass);
    add_flag_option(app, "--reference",
                    "with --glass: trace beside the white beam a beam of the glass's real "
                    "spectrum, refracted by the host with the glass's own index at each "
                    "wavelength, and compare the two",
                    &options->reference)
        ->needs(glass);
    for (int k = 0; k < kIrisfanParameterCount; ++k) {
        const IrisfanParameter& parameter = kIrisfanParameters[k];
        const RealRange range = is_index(parameter) ? kIndexRange : kBoostRange;
        add_valued_option(app, parameter_option(parameter), "X",
                          with_range(parameter.meaning, range_text(range),
                                     shortest_float(kDefaultGlass.*parameter.field)) +
                              "; wins over --glass",
                          [options, parameter, range, k](const GivenOption& given) {
                              options->params_given.*parameter.field =
                                  static_cast<float>(read_real(given, given.values[0], range));
                              options->param_is_given[k] = true;
                          });
    }
    add_valued_option(app, "--out", "FILE.png", "the picture (default prism.png)",
                      [options](const GivenOption& given) { options->out = given.values[0]; });
    add_valued_option(app, "--json", "FILE", "also write the table as JSON (default: none)",
                      [options](const GivenOption& given) { options->json = given.values[0]; });
    add_valued_option(
        app, "--size", "WxH",
        "the picture's size in pixels, each " + range_text(kSizeRange) + " (default 960x540)",
        [options](const GivenOption& given) {
            read_picture_size(given, &options->width, &options->height);
        });
    add_valued_option(app, "--library", "PATH",
                      "the irisfan library to load (default: " IRISFAN_LIBRARY_FILE_NAME
                      " beside this program, else in " IRISFAN_LIBRARY_DIR_FROM_PROGRAM
                      "/ from it)",
                      [options](const GivenOption& given) { options->library = given.values[0]; });
    add_valued_option(
        app, "--sampling", "stratified|random",
        "stratified (default): spectrum positions spread evenly over the run; "
        "random: plain draws",
        [options](const GivenOption& given) {
            const Sampling samplings[] = {Sampling::stratified, Sampling::random};
            options->sampling =
                samplings[read_choice(given, given.values[0], {"stratified", "random"})];
        });
    add_flag_option(app, "--quiet", "print nothing but errors", &options->quiet);
    return parse_command_line(app, argc, argv, text);
}

bool resolve_params(const PrismOptions& options, irisfan_params* params, std::string* error,
                    std::string* warning) {
    *params = kDefaultGlass;
    if (!options.glass.empty()) {
        std::string reason;
        std::string extrapolated;
        if (!glass_shader_params(options.glass, options.white, params, &reason,
                                 options.index_choice, &extrapolated)) {
            *error = "--glass \"" + options.glass + "\": " + reason;
            if (find_glass(options.glass) == nullptr) {
                *error += " (irisfan-glass --list shows them all)";
            }
            return false;
        }
        if (warning != nullptr && !extrapolated.empty()) {
            *warning = "--glass \"" + options.glass + "\": " + extrapolated;
        }
    }
    for (int k = 0; k < kIrisfanParameterCount; ++k) {
        if (options.param_is_given[k]) {
            float irisfan_params::*field = kIrisfanParameters[k].field;
            params->*field = options.params_given.*field;
        }
    }
    return true;
}
