// SPDX-License-Identifier: Apache-2.0
#include "programs/irisfan_glass_options.h"

#include "programs/glass_limits.h"
#include "programs/parameters.h"

namespace {

const char kDescription[] =
    "Prints the five irisfan shader parameters for a glass: one of the built-in\n"
    "catalogue by name, a Cauchy fit to n_d and the Abbe number (--abbe), the two\n"
    "indices given directly (--ior-red with --ior-magenta), or each glass material\n"
    "of a glTF file (--gltf).";

}  // namespace

Parsed parse_glass_command_line(int argc, const char* const* argv, GlassCommandLine* line,
                                std::string* text) {
    *line = GlassCommandLine{};
    GlassRequest& request = line->request;
    CLI::App app{kDescription, "irisfan-glass"};

    CLI::Option* name =
        app.add_option("GLASS", request.name, "a glass of the catalogue (--list shows them)")
            ->type_name("");
    CLI::Option* abbe = add_valued_option(
        app, "--abbe", "ND VD",
        "n_d (" + range_text(kIndexDRange) + ") and the Abbe number V_d (" +
            range_text(kAbbeNumberRange) + "): a two-term Cauchy fit n = A + B/lambda^2",
        [&request, line](const GivenOption& given) {
            request.source = GlassRequest::abbe;
            line->abbe_given = given.values[0] + " " + given.values[1];
            request.n_d = read_real(given, given.values[0], kIndexDRange);
            request.v_d = read_real(given, given.values[1], kAbbeNumberRange);
        },
        2);
    CLI::Option* gltf = add_valued_option(
        app, "--gltf", "FILE",
        "each glass material of a glTF file (.gltf or .glb; KHR_materials_transmission above "
        "0), from its KHR_materials_ior and KHR_materials_dispersion",
        [line](const GivenOption& given) { line->gltf_file = given.values[0]; });
    double* const indices[] = {&request.ior_red, &request.ior_magenta};
    CLI::Option* index_options[2];
    for (int k = 0; k < 2; ++k) {
        const IrisfanParameter& parameter = kIrisfanParameters[k];
        double* index = indices[k];
        index_options[k] = add_valued_option(
            app, parameter_option(parameter), "X",
            std::string(parameter.meaning) + ", given directly, " + range_text(kIndexRange),
            [&request, index](const GivenOption& given) {
                request.source = GlassRequest::indices;
                *index = read_real(given, given.values[0], kIndexRange);
            });
    }
    CLI::Option* red_nm = add_valued_option(
        app, "--red-nm", "NM",
        "with --indices wavelengths (which it implies): where ior_red is "
        "taken (" +
            range_text(kWavelengthRange) + "; default " + number_text(kDefaultRed_nm) + ")",
        [&request](const GivenOption& given) {
            request.red_nm = read_real(given, given.values[0], kWavelengthRange);
        });
    CLI::Option* violet_nm = add_valued_option(
        app, "--violet-nm", "NM",
        "with --indices wavelengths (which it implies): where ior_magenta is taken (" +
            range_text(kWavelengthRange) +
            ", below the red one; "
            "default " +
            number_text(kDefaultViolet_nm) + ")",
        [&request](const GivenOption& given) {
            request.violet_nm = read_real(given, given.values[0], kWavelengthRange);
        });
    bool indices_given = false;
    CLI::Option* index_choice = add_valued_option(
        app, "--indices", "fit|wavelengths",
        "how a glass gives ior_red and ior_magenta: fit (default), by least squares so that "
        "the shader's index at each pure hue of its ramp is the glass's at that hue's "
        "dominant wavelength; wavelengths, the glass's index at --red-nm and --violet-nm",
        [&request, &indices_given](const GivenOption& given) {
            const IndexChoice choices[] = {IndexChoice::fit, IndexChoice::wavelengths};
            request.index_choice =
                choices[read_choice(given, given.values[0], {"fit", "wavelengths"})];
            indices_given = true;
        });
    CLI::Option* fit = add_flag_option(
        app, "--fit",
        "the indices by the fit, and its errors hue by hue: the index, and the angle through a "
        "60 deg prism at minimum deviation",
        &line->show_fit);
    CLI::Option* white = add_valued_option(
        app, "--white", "K",
        "boosts for a mean outgoing energy of K times the incoming in every channel, " +
            range_text(kWhiteRange) + " (default 1)",
        [&request](const GivenOption& given) {
            request.white = read_real(given, given.values[0], kWhiteRange);
        });
    CLI::Option* boosts = add_valued_option(
        app, "--boosts", "Y C M",
        "your own boost_yellow, boost_cyan and boost_magenta (each " + range_text(kBoostRange) +
            "; default: balanced by --white)",
        [&request](const GivenOption& given) {
            request.own_boosts = true;
            double* const slots[] = {&request.boosts.yellow, &request.boosts.cyan,
                                     &request.boosts.magenta};
            for (int k = 0; k < 3; ++k) {
                *slots[k] = read_real(given, given.values[k], kBoostRange);
            }
        },
        3);
    CLI::Option* format = add_valued_option(
        app, "--format", "F", "table (default), pairs (name value lines) or json",
        [line](const GivenOption& given) {
            const OutputFormat formats[] = {OutputFormat::table, OutputFormat::pairs,
                                            OutputFormat::json};
            line->format = formats[read_choice(given, given.values[0], {"table", "pairs", "json"})];
        });
    CLI::Option* list =
        add_flag_option(app, "--list",
                        "the catalogue, with n_d, V_d and the wavelengths each formula is "
                        "given for",
                        &line->list);

    // One source of the indices; the wavelengths only for a glass that has a
    // dispersion; the boosts balanced or given.
    abbe->excludes(name);
    gltf->excludes(name)->excludes(abbe);
    for (CLI::Option* index : index_options) {
        index->excludes(name)
            ->excludes(abbe)
            ->excludes(gltf)
            ->excludes(red_nm)
            ->excludes(violet_nm)
            ->excludes(index_choice);
        index->excludes(fit);
    }
    index_options[0]->needs(index_options[1]);
    index_options[1]->needs(index_options[0]);
    fit->excludes(index_choice)->excludes(red_nm)->excludes(violet_nm);
    white->excludes(boosts);
    for (CLI::Option* option : {name, abbe, gltf, index_options[0], index_options[1], red_nm,
                                violet_nm, index_choice, fit, white, boosts, format}) {
        list->excludes(option);
    }

    return parse_command_line(app, argc, argv, text, [&] {
        if (!line->list && name->count() == 0 && abbe->count() == 0 && gltf->count() == 0 &&
            index_options[0]->count() == 0) {
            refuse_command_line(
                "no glass given: name one (--list shows them), or give --abbe ND VD, or "
                "--ior-red X --ior-magenta Y, or --gltf FILE");
        }
        // The wavelengths say where the indices are taken: they choose the
        // wavelengths unless the fit is asked for by name.
        if (red_nm->count() + violet_nm->count() > 0) {
            if (indices_given && request.index_choice == IndexChoice::fit) {
                refuse_command_line(
                    "--red-nm and --violet-nm say where --indices wavelengths takes the indices; "
                    "they do not go with --indices fit");
            }
            request.index_choice = IndexChoice::wavelengths;
        }
        if (line->show_fit) {
            request.index_choice = IndexChoice::fit;
        }
    });
}
