// SPDX-License-Identifier: Apache-2.0
#include "programs/irisfan_prism_options.h"

#include <CLI/CLI.hpp>
#include <cctype>
#include <cstdlib>

#include "glass/glass_params.h"
#include "prism/comparison_layout.h"
#include "programs/glass_limits.h"
#include "programs/parameters.h"
#include "programs/shortest_float.h"
#include "standin/quoted.h"

namespace {

// Turns the command line into a PrismOptions and that into the shader's parameters.
// parse_prism_options registers each option with its help text and its validators, and the parse
// then fills the caller's struct directly or through small callbacks. What depends on more than
// one option, or on whether an option was typed at all, is settled outside the single validators.
// resolve_params comes afterwards and relies on the param_is_given flags left by the parse to lay
// the named parameters over the glass.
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

// A number of degrees in range, or min in any case (as glass names are).
bool is_min(const std::string& text) {
    // The size is tested first, so the three indexes stay in bounds. The casts matter because
    // std::tolower is undefined for a negative char. "Min" and "MIN" pass, "minimum" does not.
    return text.size() == 3 && std::tolower(static_cast<unsigned char>(text[0])) == 'm' &&
           std::tolower(static_cast<unsigned char>(text[1])) == 'i' &&
           std::tolower(static_cast<unsigned char>(text[2])) == 'n';
}

// Accepts by returning an empty string and refuses by returning the message, as CLI11 expects of a
// validator. The word min is left as typed, so the --incidence callback has to call is_min again.
CLI::Validator angle_or_min() {
    return CLI::Validator(
        [](std::string& text) {
            double number;
            if (is_min(text)) {
                return std::string();
            }
            // Parsed here only to choose the message: text that is no number gets an answer that
            // mentions min as well. The value itself is dropped, and the range is judged from the
            // text below.
            if (!parse_real(text, &number)) {
                return quoted_input(text) + ": neither a number nor min";
            }
            return real_in(kIncidenceRange)(text);
        },
        "");
}

// The least picture --reference takes.
std::string least_reference_size() {
    // Used by both the help of --size and the refusal in parse_prism_options, so the two quote the
    // same limits.
    return "a width of at least " + std::to_string(kLeastComparisonWidth) +
           " and a height of at least " + std::to_string(kLeastComparisonHeight);
}

}  // namespace

Parsed parse_prism_options(int argc, const char* const* argv, PrismOptions* options,
                           std::string* text) {
    *options = PrismOptions{};
    // The options registered below keep references to fields of *options and to the local
    // size_given, so these must stay alive and in place until the parse is over.
    CLI::App app{kDescription, "irisfan-prism"};
    keep_conventions(app);
    app.add_option("--photons", options->photons,
                   with_range("photons to trace", range_text(kPhotonRange), "1000000"))
        ->type_name("N")
        ->transform(whole_in(kPhotonRange));
    // The default is given in words because the field's own default is 0, which stands for a
    // choice made later and not for a number of threads.
    app.add_option("--threads", options->threads,
                   with_range("threads to trace on", range_text(kThreadRange),
                              "one for each core it may use"))
        ->type_name("N")
        ->transform(whole_in(kThreadRange));
    app.add_option("--seed", options->seed,
                   with_range("seed of the photons' random streams", range_text(kSeedRange), "1"))
        ->type_name("S")
        ->transform(whole_in(kSeedRange));
    app.add_option("--apex", options->apex_deg,
                   with_range("the prism's apex angle", range_text(kApexRange), "60"))
        ->type_name("DEG")
        ->transform(real_in(kApexRange));
    // A callback and not a plain field, because one argument sets two fields: "30" gives
    // incidence_min false and 30.0 degrees, "MIN" gives true and 0.0.
    app.add_option_function<std::string>(
           "--incidence",
           [options](const std::string& given) {
               options->incidence_min = is_min(given);
               // The text has passed angle_or_min by now, so strtod needs no error check. Both min
               // and a given 0 leave 0.0 here; only incidence_min tells them apart.
               options->incidence_deg =
                   options->incidence_min ? 0.0 : std::strtod(given.c_str(), nullptr);
           },
           with_range("the beam's angle to the first face's normal, towards the apex "
                      "positive, or min (any case): minimum deviation at the mid index",
                      range_text(kIncidenceRange), "min"))
        ->type_name("DEG|min")
        ->transform(angle_or_min());
    // Kept as a pointer because the options that make sense only with a glass name it in needs(),
    // which makes CLI11 refuse them when --glass is absent. It therefore has to be registered
    // before them.
    CLI::Option* glass =
        app.add_option("--glass", options->glass,
                       "take all five parameters from a catalogue glass (irisfan-glass --list "
                       "shows them), balanced to white (default: none, the parameters' own "
                       "defaults)")
            ->type_name("NAME")
            ->check(names_a("glass"));
    app.add_option("--white", options->white,
                   with_range("with --glass: mean outgoing energy of white light",
                              range_text(kWhiteRange), "1"))
        ->type_name("K")
        ->transform(real_in(kWhiteRange))
        ->needs(glass);
    app.add_option("--indices", options->index_choice,
                   "with --glass: how the glass gives ior_red and ior_magenta, fit (default: "
                   "least squares at the ramp's pure hues) or wavelengths (its index at 700 "
                   "and 400 nm), as irisfan-glass --indices")
        ->type_name("fit|wavelengths")
        ->transform(keyword_in(kIndexChoiceKeywords))
        ->needs(glass);
    add_flag_option(app, "--reference", &options->reference,
                    "with --glass: trace beside the white beam a beam of the glass's real "
                    "spectrum, refracted by the host with the glass's own index at each "
                    "wavelength, and compare the two")
        ->needs(glass);
    // The option handles are kept so that their counts can be read after the parse. Index k means
    // the same parameter here, in kIrisfanParameters and in param_is_given.
    CLI::Option* parameters[kIrisfanParameterCount];
    for (int k = 0; k < kIrisfanParameterCount; ++k) {
        const IrisfanParameter& parameter = kIrisfanParameters[k];
        const RealRange range = is_index(parameter) ? kIndexRange : kBoostRange;
        // Read as a double and rounded once to the shader's float.
        parameters[k] = app.add_option<float, double>(
                               parameter_option(parameter), options->params_given.*parameter.field,
                               with_range(parameter.meaning, range_text(range),
                                          shortest_float(kDefaultGlass.*parameter.field)) +
                                   "; wins over --glass")
                            ->type_name("X")
                            ->transform(real_in(range));
    }
    app.add_option("--out", options->out, "the picture (default prism.png)")
        ->type_name("FILE.png")
        ->check(names_a("file"))
        ->check(png_name());
    app.add_option("--json", options->json, "also write the table as JSON (default: none)")
        ->type_name("FILE")
        ->check(names_a("file"));
    // The size as the user typed it, kept so that a refusal can quote it instead of the numbers
    // read from it.
    std::string size_given;
    app.add_option_function<std::string>(
           "--size",
           [options, &size_given](const std::string& given) {
               read_picture_size(given, &options->width, &options->height);
               size_given = given;
           },
           "the picture's size in pixels, each " + range_text(kSizeRange) + "; --reference needs " +
               least_reference_size() + " (default 960x540)")
        ->type_name("WxH")
        ->check(picture_size());
    app.add_option("--library", options->library,
                   "the irisfan library to load (default: " IRISFAN_LIBRARY_FILE_NAME
                   " beside this program, else in " IRISFAN_LIBRARY_DIR_FROM_PROGRAM "/ from it)")
        ->type_name("PATH")
        ->check(names_a("file"));
    app.add_option("--sampling", options->sampling,
                   "stratified (default): spectrum positions spread evenly over the run; "
                   "random: plain draws")
        ->type_name("stratified|random")
        ->transform(keyword_in({"stratified", "random"}));
    add_flag_option(app, "--quiet", &options->quiet, "print nothing but errors");
    // Two pictures, their labels and the strips' ticks need the room.
    const auto check = [options, &size_given] {
        // Two options take part and may be typed in either order, so a validator on one of them
        // could run before the other is known. Hence this goes to parse_command_line as a check of
        // the whole.
        if (options->reference &&
            (options->width < kLeastComparisonWidth || options->height < kLeastComparisonHeight)) {
            refuse_command_line("--size \"" + size_given +
                                "\": too small for --reference, which needs " +
                                least_reference_size());
        }
    };
    const Parsed parsed = parse_command_line(app, argc, argv, text, check);
    // Presence is what counts, not the value: a parameter typed with exactly its default is still
    // marked as given, and so still wins over --glass.
    for (int k = 0; k < kIrisfanParameterCount; ++k) {
        options->param_is_given[k] = parameters[k]->count() > 0;
    }
    return parsed;
}

// Fills *params in layers, each overwriting the one before: the defaults, then the glass, then the
// parameters named on the command line. With --glass and one named parameter, four values come
// from the glass and one from the user. On false *params has already been overwritten, so it is of
// use only when the result is true.
bool resolve_params(const PrismOptions& options, irisfan_params* params, std::string* error,
                    std::string* warning) {
    *params = kDefaultGlass;
    if (!options.glass.empty()) {
        std::string reason;
        std::string extrapolated;
        const GlassVerdict verdict = glass_shader_params(
            options.glass, options.white, params, &reason, options.index_choice, &extrapolated);
        // The verdict reads as a bool but also carries the kind of refusal. Only an unknown name
        // gets the hint to list the glasses, since the list would not help with other refusals.
        if (!verdict) {
            *error = "--glass " + quoted_input(options.glass) + ": " + reason;
            if (verdict.refused == GlassVerdict::unknown_name) {
                *error += " (irisfan-glass --list shows them all)";
            }
            return false;
        }
        // *warning is written only when there is something to say, so the caller should pass it in
        // empty. A warning does not stop the run.
        if (warning != nullptr && !extrapolated.empty()) {
            *warning = "--glass " + quoted_input(options.glass) + ": " + extrapolated;
        }
    }
    // Has to follow the glass, which would otherwise overwrite the values the user named.
    for (int k = 0; k < kIrisfanParameterCount; ++k) {
        if (options.param_is_given[k]) {
            // The pointer to member picks the same field in both structs, so no parameter is
            // spelled out here and the table alone decides which are copied.
            float irisfan_params::*field = kIrisfanParameters[k].field;
            params->*field = options.params_given.*field;
        }
    }
    return true;
}
