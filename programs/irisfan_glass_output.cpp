// SPDX-License-Identifier: Apache-2.0
#include "programs/irisfan_glass_output.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "glass/catalogue.h"
#include "programs/irisfan_glass_fit.h"
#include "programs/json_writer.h"
#include "programs/parameters.h"
#include "programs/shortest_float.h"
#include "standin/printf_string.h"

namespace {

// A line of the table: the label padded to one column, then the value.
std::string row(const std::string& label, const std::string& value) {
    // "glass" has 5 characters and gets 10 spaces, so its value starts after 15. A label of 15 or
    // more still gets one space, which keeps it apart from its value but pushes that value out of
    // line.
    const size_t column = 15;
    return label + std::string(label.size() < column ? column - label.size() : 1, ' ') + value +
           "\n";
}

// Where the indices came from, beside them.
std::string index_note(const GlassChoice& choice, bool red) {
    // Meant for a glass with a dispersion only; format_table checks that before calling, since
    // indices given directly come neither from a fit nor from a wavelength.
    if (choice.index_choice == IndexChoice::fit) {
        return "fitted at the ramp's hues";
    }
    return "n at " + printf_string("%g", red ? choice.red_nm : choice.violet_nm) + " nm";
}

// n_d or V_d to as many decimals as a catalogue lists, or for a value given,
// more where it needs them to read back as itself (1.0000001, not 1.00000).
std::string d_line_text(double value, bool given, int decimals) {
    // The rounded text is read back to see whether it lost anything. With 5 decimals 1.5168
    // becomes 1.51680, which reads back the same and is kept; 1.0000001 becomes 1.00000, which
    // does not, so the shortest exact text is used. A computed value is always rounded.
    const std::string listed = printf_string("%.*f", decimals, value);
    return given && std::strtod(listed.c_str(), nullptr) != value ? shortest_double(value) : listed;
}

std::string format_table(const GlassChoice& choice, bool hue_detail) {
    std::string out = row("glass", choice.glass);
    if (!choice.source.empty()) {
        out += row("source", choice.source);
    }
    if (choice.has_dispersion) {
        out += row("n_d", d_line_text(choice.n_d, choice.n_d_given, 5));
        out += row("V_d", d_line_text(choice.v_d, choice.v_d_given, 2));
    }
    // Set once the white balance row is out, so that it appears a single time, before the first
    // boost. This relies on kIrisfanParameters listing the indices ahead of the boosts.
    bool balance_shown = false;
    for (const IrisfanParameter& parameter : kIrisfanParameters) {
        std::string value = shortest_float(choice.params.*parameter.field);
        if (choice.has_dispersion && is_index(parameter)) {
            // Comparing the pointers to members tells which of the two indices this is, and so
            // which wavelength the note must name.
            const bool red = parameter.field == &irisfan_params::ior_red;
            // Pads the number so that the notes line up: "1.5168" gets 8 spaces. resize would also
            // cut a text longer than 14 characters.
            value.resize(14, ' ');
            value += index_note(choice, red);
        }
        // How the boosts were chosen, above them.
        if (!is_index(parameter) && !balance_shown) {
            out += row("white balance",
                       choice.balanced ? "K = " + printf_string("%g", choice.white) : "own boosts");
            balance_shown = true;
        }
        out += row(parameter.name, value);
    }
    out += row("mean colour", printf_string("%.4f", choice.mean.r) + " " +
                                  printf_string("%.4f", choice.mean.g) + " " +
                                  printf_string("%.4f", choice.mean.b) +
                                  "  (red, green, blue, of white light of energy 1)");
    // hue_errors_table ends its own last line, while hue_errors_line does not and gets its newline
    // from row.
    if (choice.has_dispersion) {
        out += hue_detail ? "\n" + hue_errors_table(choice.hues)
                          : row("hue errors", hue_errors_line(choice.hues));
    }
    return out;
}

// The names and order come from kIrisfanParameters, as in the table and the JSON, so a parameter
// added there shows up in all three.
std::string format_pairs(const GlassChoice& choice) {
    std::string out;
    for (const IrisfanParameter& parameter : kIrisfanParameters) {
        out += std::string(parameter.name) + " " + shortest_float(choice.params.*parameter.field) +
               "\n";
    }
    return out;
}

std::string number_or_null(bool known, double value) {
    return known ? json_number(value, 9) : kJsonNull;
}

// The same for n_d or V_d, as given when given.
std::string d_line_json(bool known, double value, bool given) {
    // Both conditions and the finite test must hold for the short text to be used. JSON has no way
    // to write infinity or NaN, so such a value goes through json_number, as a computed one does.
    return known && given && std::isfinite(value) ? shortest_double(value)
                                                  : number_or_null(known, value);
}

// The same keys are written for every glass, with null where one does not apply. Indices given
// directly have null for n_d, V_d, indices, both wavelengths and hue_errors; a fitted glass has
// null only for the wavelengths among these. Both the single glass and the list of materials are
// built from this.
std::vector<JsonMember> json_members(const GlassChoice& choice) {
    const bool d = choice.has_dispersion;
    const bool at_wavelengths = d && choice.index_choice == IndexChoice::wavelengths;
    std::vector<JsonMember> params;
    for (const IrisfanParameter& parameter : kIrisfanParameters) {
        params.push_back({parameter.name, json_float(choice.params.*parameter.field)});
    }
    return {
        {"glass", json_string(choice.glass)},
        {"source", choice.source.empty() ? kJsonNull : json_string(choice.source)},
        {"n_d", d_line_json(d, choice.n_d, choice.n_d_given)},
        {"V_d", d_line_json(d, choice.v_d, choice.v_d_given)},
        {"indices", !d               ? kJsonNull
                    : at_wavelengths ? json_string("wavelengths")
                                     : json_string("fit")},
        {"red_nm", number_or_null(at_wavelengths, choice.red_nm)},
        {"violet_nm", number_or_null(at_wavelengths, choice.violet_nm)},
        {"white", number_or_null(choice.balanced, choice.white)},
        {"params", json_object(params)},
        {"mean_colour", json_array({json_number(choice.mean.r, 9), json_number(choice.mean.g, 9),
                                    json_number(choice.mean.b, 9)})},
        {"hue_errors", d ? hue_errors_json(choice.hues) : kJsonNull},
    };
}

}  // namespace

// hue_detail reaches only the table: the JSON carries the hues whenever there is a dispersion, and
// the pairs never do. The table case leaves the switch so that the function ends in a return for
// any value of format.
std::string format_choice(const GlassChoice& choice, OutputFormat format, bool hue_detail) {
    switch (format) {
        case OutputFormat::pairs:
            return format_pairs(choice);
        case OutputFormat::json:
            return json_document(json_members(choice));
        case OutputFormat::table:
            break;
    }
    return format_table(choice, hue_detail);
}

std::string format_materials(const std::string& file, const std::vector<MaterialGlass>& materials,
                             OutputFormat format, bool hue_detail) {
    if (format == OutputFormat::json) {
        std::vector<std::string> objects;
        for (const MaterialGlass& material : materials) {
            // The name goes in first and the glass's members are appended, so each object opens
            // with its material.
            std::vector<JsonMember> members = {{"material", json_string(material.material)}};
            const std::vector<JsonMember> glass = json_members(material.choice);
            members.insert(members.end(), glass.begin(), glass.end());
            objects.push_back(json_object(members));
        }
        return json_document(
            {{"file", json_string(file)}, {"materials", json_array_of_lines(objects)}});
    }
    std::string out;
    // The pairs have no blank line between materials; there, the "material" line alone shows where
    // the next one begins.
    for (const MaterialGlass& material : materials) {
        // The table's materials a blank line apart.
        if (format == OutputFormat::table && !out.empty()) {
            out += "\n";
        }
        out += format == OutputFormat::table ? row("material", material.material)
                                             : "material " + material.material + "\n";
        out += format_choice(material.choice, format, hue_detail);
    }
    return out;
}

// n_d and V_d are worked out from each glass's dispersion formula here, not read from the
// catalogue. Any format but JSON gives the table; the command line has already refused pairs.
std::string format_catalogue(OutputFormat format) {
    if (format == OutputFormat::json) {
        std::vector<std::string> glasses;
        for (const CatalogueGlass& glass : glass_catalogue()) {
            glasses.push_back(
                json_object({{"glass", json_string(glass.name)},
                             {"n_d", json_number(index_d(glass.dispersion), 9)},
                             {"V_d", json_number(abbe_number(glass.dispersion), 9)},
                             {"formula_nm", json_array({json_number(glass.shortest_nm, 9),
                                                        json_number(glass.longest_nm, 9)})},
                             {"source", json_string(glass.source)}}));
        }
        return json_document({{"glasses", json_array_of_lines(glasses)}});
    }
    // The heading is spaced by hand to fit the rows: 7 characters of n_d, 5 of V_d and 12 of
    // range, each followed by two spaces. A change to any of these widths needs the same change
    // here.
    std::string out = row("glass", "n_d      V_d    formula for   source");
    for (const CatalogueGlass& glass : glass_catalogue()) {
        std::string range = printf_string("%g", glass.shortest_nm) + "-" +
                            printf_string("%g", glass.longest_nm) + " nm";
        // A range such as "300-2500 nm" has 11 characters and gets one space. A longer one than 12
        // would lose its end, so widen this along with the heading if the catalogue needs it.
        range.resize(12, ' ');
        out += row(glass.name, printf_string("%.5f", index_d(glass.dispersion)) + "  " +
                                   printf_string("%5.2f", abbe_number(glass.dispersion)) + "  " +
                                   range + "  " + glass.source);
    }
    return out;
}
