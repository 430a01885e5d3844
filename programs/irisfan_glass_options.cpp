// SPDX-License-Identifier: Apache-2.0
#include "programs/irisfan_glass_options.h"

#include <CLI/CLI.hpp>
#include <array>
#include <tuple>
#include <utility>

#include "glass/catalogue.h"
#include "programs/glass_limits.h"
#include "programs/parameters.h"
#include "standin/quoted.h"

namespace {

// Declares the command line with CLI11 and turns it into a GlassCommandLine. Single values are
// range-checked as they are read, and pairs of options that can't go together are declared on the
// options themselves. What hangs on a value rather than on an option's presence is settled in the
// function handed to parse_command_line, which also fills in the request's source and boosts. The
// result goes to choose_glass, directly or once per glTF material.
const char kDescription[] =
    "Prints the five irisfan shader parameters for a glass: one of the built-in\n"
    "catalogue by name, a Cauchy fit to n_d and the Abbe number (--abbe), the two\n"
    "indices given directly (--ior-red with --ior-magenta), or each glass material\n"
    "of a glTF file (--gltf).";

}  // namespace

// The options hold pointers into line and into locals of this function, so these must stay in
// place until parse_command_line returns. The reset gives a field whose option is absent the
// struct's default, whatever line held before.
Parsed parse_glass_command_line(int argc, const char* const* argv, GlassCommandLine* line,
                                std::string* text) {
    *line = GlassCommandLine{};
    GlassRequest& request = line->request;
    CLI::App app{kDescription, "irisfan-glass"};
    keep_conventions(app);

    // Having no dashes makes this a positional argument. It is not marked required, since --list
    // and the other sources of the indices do without it; the check for a missing glass comes
    // after parsing.
    CLI::Option* name =
        app.add_option("GLASS", request.name, "a glass of the catalogue (--list shows them)")
            ->type_name("");
    // Kept apart from the request, which takes the two numbers only if --abbe was given.
    std::pair<double, double> abbe_numbers;
    // application_index ties each range to one of the two values: in --abbe 1.5 60, the 1.5 is
    // held to the n_d range and the 60 to the V_d range. Without it both checks would run on both
    // values.
    CLI::Option* abbe =
        app.add_option("--abbe", abbe_numbers,
                       "n_d (" + range_text(kIndexDRange) + ") and the Abbe number V_d (" +
                           range_text(kAbbeNumberRange) +
                           "): a two-term Cauchy fit n = A + B/lambda^2")
            ->type_name("ND VD")
            ->transform(real_in(kIndexDRange).application_index(0))
            ->transform(real_in(kAbbeNumberRange).application_index(1));
    // Only the path is stored here. The program reads the file later, and sets source, ior and
    // dispersion from each glass material it finds.
    CLI::Option* gltf =
        app.add_option("--gltf", line->gltf_file,
                       "each glass material of a glTF file (.gltf or .glb; "
                       "KHR_materials_transmission above 0), from its KHR_materials_ior and "
                       "KHR_materials_dispersion")
            ->type_name("FILE");
    // Paired by position with the first two entries of kIrisfanParameters, which give the option
    // names and help; the two orders must agree, or an option would write the other index.
    double* const indices[] = {&request.ior_red, &request.ior_magenta};
    CLI::Option* index_options[2];
    for (int k = 0; k < 2; ++k) {
        const IrisfanParameter& parameter = kIrisfanParameters[k];
        index_options[k] = app.add_option(parameter_option(parameter), *indices[k],
                                          std::string(parameter.meaning) + ", given directly, " +
                                              range_text(kIndexRange))
                               ->type_name("X")
                               ->transform(real_in(kIndexRange));
    }
    CLI::Option* red_nm =
        app.add_option("--red-nm", request.red_nm,
                       "with --indices wavelengths (which it implies): where ior_red is taken (" +
                           range_text(kWavelengthRange) + "; default " +
                           number_text(kDefaultRed_nm) + ")")
            ->type_name("NM")
            ->transform(real_in(kWavelengthRange));
    CLI::Option* violet_nm =
        app.add_option("--violet-nm", request.violet_nm,
                       "with --indices wavelengths (which it implies): where ior_magenta is taken "
                       "(" +
                           range_text(kWavelengthRange) + ", below the red one; default " +
                           number_text(kDefaultViolet_nm) + ")")
            ->type_name("NM")
            ->transform(real_in(kWavelengthRange));
    CLI::Option* index_choice =
        app.add_option("--indices", request.index_choice,
                       "how a glass gives ior_red and ior_magenta: fit (default), by least squares "
                       "so that the shader's index at each pure hue of its ramp is the glass's at "
                       "that hue's dominant wavelength; wavelengths, the glass's index at --red-nm "
                       "and --violet-nm")
            ->type_name("fit|wavelengths")
            ->transform(keyword_in(kIndexChoiceKeywords));
    CLI::Option* fit =
        add_flag_option(app, "--fit", &line->show_fit,
                        "the indices by the fit, and its errors hue by hue: the index, and the "
                        "angle through a 60 deg prism at minimum deviation");
    CLI::Option* white =
        app.add_option("--white", request.white,
                       "boosts for a mean outgoing energy of K times the incoming in every "
                       "channel, " +
                           range_text(kWhiteRange) + " (default 1)")
            ->type_name("K")
            ->transform(real_in(kWhiteRange));
    // Copied to the request only when --boosts is given, together with own_boosts.
    std::array<double, 3> boost_values;
    CLI::Option* boosts =
        app.add_option("--boosts", boost_values,
                       "your own boost_yellow, boost_cyan and boost_magenta (each " +
                           range_text(kBoostRange) + "; default: balanced by --white)")
            ->type_name("Y C M")
            ->transform(real_in(kBoostRange));
    app.add_option("--format", line->format, "table (default), pairs (name value lines) or json")
        ->type_name("F")
        ->transform(keyword_in({"table", "pairs", "json"}));
    CLI::Option* list =
        add_flag_option(app, "--list", &line->list,
                        "the catalogue, with n_d, V_d and the wavelengths each formula is "
                        "given for");

    // One source of the indices; the wavelengths only for a glass that has a
    // dispersion; the boosts balanced or given.
    gltf->excludes(abbe);
    // CLI11 makes an exclusion mutual, so declaring it from one side is enough. --white and
    // --boosts are not named here: they go with indices given directly as well.
    for (CLI::Option* index : index_options) {
        index->excludes(abbe)->excludes(gltf)->excludes(red_nm)->excludes(violet_nm)->excludes(
            index_choice);
        index->excludes(fit);
    }
    // Unlike excludes, needs works one way, so it is declared in both directions. Later checks can
    // then look at index_options[0] alone for the pair.
    index_options[0]->needs(index_options[1]);
    index_options[1]->needs(index_options[0]);
    fit->excludes(red_nm)->excludes(violet_nm);
    white->excludes(boosts);
    // --format is left out on purpose, as the catalogue can be printed as a table or as JSON; only
    // pairs is refused, further down, because that depends on the value.
    for (CLI::Option* option : {name, abbe, gltf, index_options[0], index_options[1], red_nm,
                                violet_nm, index_choice, fit, white, boosts}) {
        list->excludes(option);
    }

    return parse_command_line(app, argc, argv, text, [&] {
        // A glass named beside another source of the indices: a name of the
        // catalogue excludes it, any other word is one too many.
        for (const CLI::Option* other : {abbe, gltf, index_options[0], index_options[1]}) {
            // Checked here and not with excludes because the message depends on the word itself: a
            // catalogue name beside --abbe gives "GLASS excludes --abbe", while a stray word is
            // reported as an unexpected argument.
            if (name->count() > 0 && other->count() > 0) {
                refuse_command_line(find_glass(request.name) != nullptr
                                        ? "GLASS excludes " + other->get_name()
                                        : "unexpected argument " + quoted_input(request.name));
            }
        }
        if (!line->list && name->count() == 0 && abbe->count() == 0 && gltf->count() == 0 &&
            index_options[0]->count() == 0) {
            refuse_command_line(
                "no glass given: name one (--list shows them), or give --abbe ND VD, or "
                "--ior-red X --ior-magenta Y, or --gltf FILE");
        }
        // The numbers go to the request, and their text is kept so that a later refusal by
        // choose_glass can quote it after --abbe.
        if (abbe->count() > 0) {
            request.source = GlassRequest::abbe;
            std::tie(request.n_d, request.v_d) = abbe_numbers;
            line->abbe_given = abbe->results()[0] + " " + abbe->results()[1];
        }
        if (index_options[0]->count() > 0) {
            request.source = GlassRequest::indices;
        }
        if (boosts->count() > 0) {
            request.own_boosts = true;
            request.boosts = {boost_values[0], boost_values[1], boost_values[2]};
        }
        // The wavelengths say where the indices are taken: they choose the
        // wavelengths unless the fit is asked for by name.
        if (red_nm->count() + violet_nm->count() > 0) {
            // The count tells an --indices fit that was typed from the default, which is also fit.
            // So --red-nm 650 alone switches to wavelengths, while --indices fit --red-nm 650 is
            // refused.
            if (index_choice->count() > 0 && request.index_choice == IndexChoice::fit) {
                refuse_command_line(
                    "--red-nm and --violet-nm say where --indices wavelengths takes the indices; "
                    "they do not go with --indices fit");
            }
            request.index_choice = IndexChoice::wavelengths;
        }
        // The violet wavelength below the red one, said under the option
        // given that breaks it.
        if (request.index_choice == IndexChoice::wavelengths &&
            !(request.violet_nm < request.red_nm) && red_nm->count() + violet_nm->count() > 0) {
            // With both wavelengths given, the violet one is named: --red-nm 500 --violet-nm 600
            // is reported under --violet-nm 600. Equal wavelengths are refused too, since the test
            // asks for strictly below.
            const CLI::Option* given = violet_nm->count() > 0 ? violet_nm : red_nm;
            refuse_command_line(given->get_name() + " " + quoted_input(given->results()[0]) +
                                ": the violet wavelength (" + number_text(request.violet_nm) +
                                " nm) must be below the red one (" + number_text(request.red_nm) +
                                " nm)");
        }
        // --fit asks for the fit, as --indices fit does.
        if (line->show_fit && request.index_choice != IndexChoice::fit) {
            // Only --indices wavelengths leads here, as --fit already excludes --red-nm and
            // --violet-nm. It can't be a plain exclusion, because --fit with --indices fit is
            // allowed.
            refuse_command_line("--indices excludes --fit, but for --indices fit");
        }
        if (line->list && line->format == OutputFormat::pairs) {
            refuse_command_line("--format pairs excludes --list: the catalogue is a table or json");
        }
    });
}
