#include "programs/irisfan_glass_output.h"

#include <cstdio>
#include <cstdlib>

#include "glass/catalogue.h"
#include "programs/shortest_float.h"

namespace {

const char* const kParamNames[] = {"ior_red", "ior_magenta", "boost_yellow", "boost_cyan",
                                   "boost_magenta"};

struct Param {
    const char* name;
    float value;
};

// The five parameters in the order of the shader's declaration.
void params_in_order(const irisfan_params& p, Param out[5]) {
    const float values[5] = {p.ior_red, p.ior_magenta, p.boost_yellow, p.boost_cyan,
                             p.boost_magenta};
    for (int i = 0; i < 5; ++i) {
        out[i] = {kParamNames[i], values[i]};
    }
}

std::string printf_string(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string json_string(const std::string& text) {
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
            quoted += escaped;
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

// A line of the table: the label padded to one column, then the value.
std::string row(const std::string& label, const std::string& value) {
    const size_t column = 15;
    return label + std::string(label.size() < column ? column - label.size() : 1, ' ') + value +
           "\n";
}

std::string format_table(const GlassChoice& choice) {
    std::string out = row("glass", choice.glass);
    if (!choice.source.empty()) {
        out += row("source", choice.source);
    }
    if (choice.has_dispersion) {
        out += row("n_d", printf_string("%.5f", choice.n_d));
        out += row("V_d", printf_string("%.2f", choice.v_d));
    }
    Param params[5];
    params_in_order(choice.params, params);
    for (int i = 0; i < 5; ++i) {
        std::string value = shortest_float(params[i].value);
        if (choice.has_dispersion && i < 2) {
            value.resize(14, ' ');
            value +=
                "n at " + printf_string("%g", i == 0 ? choice.red_nm : choice.violet_nm) + " nm";
        }
        if (i == 2) {
            out += row("white balance",
                       choice.balanced ? "K = " + printf_string("%g", choice.white) : "own boosts");
        }
        out += row(params[i].name, value);
    }
    out += row("mean colour", printf_string("%.4f", choice.mean.r) + " " +
                                  printf_string("%.4f", choice.mean.g) + " " +
                                  printf_string("%.4f", choice.mean.b) +
                                  "  (red, green, blue, of white light of energy 1)");
    return out;
}

std::string format_pairs(const GlassChoice& choice) {
    Param params[5];
    params_in_order(choice.params, params);
    std::string out;
    for (const Param& param : params) {
        out += std::string(param.name) + " " + shortest_float(param.value) + "\n";
    }
    return out;
}

std::string json_number_or_null(bool known, double value) {
    return known ? printf_string("%.9g", value) : "null";
}

std::string format_json(const GlassChoice& choice) {
    const bool d = choice.has_dispersion;
    std::string out = "{\n";
    out += "  \"glass\": " + json_string(choice.glass) + ",\n";
    out += "  \"source\": " + (choice.source.empty() ? "null" : json_string(choice.source)) + ",\n";
    out += "  \"n_d\": " + json_number_or_null(d, choice.n_d) + ",\n";
    out += "  \"V_d\": " + json_number_or_null(d, choice.v_d) + ",\n";
    out += "  \"red_nm\": " + json_number_or_null(d, choice.red_nm) + ",\n";
    out += "  \"violet_nm\": " + json_number_or_null(d, choice.violet_nm) + ",\n";
    out += "  \"white\": " + json_number_or_null(choice.balanced, choice.white) + ",\n";
    out += "  \"params\": {";
    Param params[5];
    params_in_order(choice.params, params);
    for (int i = 0; i < 5; ++i) {
        out += std::string(i == 0 ? "" : ", ") + "\"" + params[i].name +
               "\": " + shortest_float(params[i].value);
    }
    out += "},\n";
    out += "  \"mean_colour\": [" + printf_string("%.9g", choice.mean.r) + ", " +
           printf_string("%.9g", choice.mean.g) + ", " + printf_string("%.9g", choice.mean.b) +
           "]\n}\n";
    return out;
}

}  // namespace

std::string format_choice(const GlassChoice& choice, OutputFormat format) {
    switch (format) {
        case OutputFormat::pairs:
            return format_pairs(choice);
        case OutputFormat::json:
            return format_json(choice);
        case OutputFormat::table:
            break;
    }
    return format_table(choice);
}

std::string format_catalogue() {
    std::string out = row("glass", "n_d      V_d    source");
    for (const CatalogueGlass& glass : glass_catalogue()) {
        out += row(glass.name, printf_string("%.5f", index_d(glass.dispersion)) + "  " +
                                   printf_string("%5.2f", abbe_number(glass.dispersion)) + "  " +
                                   glass.source);
    }
    return out;
}
