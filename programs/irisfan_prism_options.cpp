#include "programs/irisfan_prism_options.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "glass/glass_params.h"

const char* const kParamNames[kParamCount] = {"ior_red", "ior_magenta", "boost_yellow",
                                              "boost_cyan", "boost_magenta"};
float irisfan_params::*const kParamFields[kParamCount] = {
    &irisfan_params::ior_red, &irisfan_params::ior_magenta, &irisfan_params::boost_yellow,
    &irisfan_params::boost_cyan, &irisfan_params::boost_magenta};

namespace {

// A glass like a common crown glass, with no boost.
constexpr irisfan_params kDefaultParams = {1.513f, 1.531f, 0.0f, 0.0f, 0.0f};

// Each option is one row: its name, the name of its value (null for a flag),
// its help, and how it takes the value. A row's `apply` returns false with the
// reason the value was refused, which the parser prefixes with the option and
// the value. Another source of parameters (a named glass, say) is one more
// row, whose choice resolve_params applies before the parameters given by
// name.
struct Option {
    const char* name;
    const char* value_name;
    const char* help;
    bool (*apply)(const char* value, PrismOptions* options, std::string* reason);
};

bool read_real(const char* text, double* value, std::string* reason) {
    char* end = nullptr;
    errno = 0;
    *value = std::strtod(text, &end);
    if (end == text || *end != '\0' || !std::isfinite(*value) || errno == ERANGE) {
        *reason = "not a number";
        return false;
    }
    return true;
}

// A whole number from `lo` to `hi`; written out or as 1e6.
bool read_count(const char* text, uint64_t lo, uint64_t hi, uint64_t* value, std::string* reason) {
    double real;
    if (!read_real(text, &real, reason) || real != std::floor(real)) {
        *reason = "not a whole number";
        return false;
    }
    if (real < static_cast<double>(lo) || real > static_cast<double>(hi)) {
        *reason = "out of range, must be from " + std::to_string(lo) + " to " + std::to_string(hi);
        return false;
    }
    *value = static_cast<uint64_t>(real);
    return true;
}

std::string number_text(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// A number from `lo` to `hi`, those included unless `open`.
bool read_bounded(const char* text, double lo, double hi, bool open, double* value,
                  std::string* reason) {
    if (!read_real(text, value, reason)) {
        return false;
    }
    const bool inside = open ? *value > lo && *value < hi : *value >= lo && *value <= hi;
    if (!inside) {
        *reason = "out of range, must be " + std::string(open ? "above " : "from ") +
                  number_text(lo) + (open ? " and below " : " to ") + number_text(hi);
        return false;
    }
    return true;
}

template <int kParam>
bool apply_ior(const char* text, PrismOptions* options, std::string* reason) {
    double value;
    if (!read_bounded(text, 1.0, 4.0, false, &value, reason)) {
        return false;
    }
    options->params_given.*kParamFields[kParam] = static_cast<float>(value);
    options->param_is_given[kParam] = true;
    return true;
}

template <int kParam>
bool apply_boost(const char* text, PrismOptions* options, std::string* reason) {
    double value;
    if (!read_bounded(text, -100.0, 100.0, false, &value, reason)) {
        return false;
    }
    options->params_given.*kParamFields[kParam] = static_cast<float>(value);
    options->param_is_given[kParam] = true;
    return true;
}

bool apply_photons(const char* text, PrismOptions* options, std::string* reason) {
    // At most 10^9: the screen's fixed-point sums stay exact and in range.
    return read_count(text, 1, 1000000000, &options->photons, reason);
}

bool apply_threads(const char* text, PrismOptions* options, std::string* reason) {
    uint64_t threads;
    // Each thread's stack comes out of a 32-bit address space.
    if (!read_count(text, 1, kMaxThreads, &threads, reason)) {
        return false;
    }
    options->threads = static_cast<unsigned>(threads);
    return true;
}

bool apply_seed(const char* text, PrismOptions* options, std::string* reason) {
    char* end = nullptr;
    errno = 0;
    const unsigned long long seed = std::strtoull(text, &end, 10);
    if (end == text || *end != '\0' || text[0] == '-' || errno == ERANGE) {
        *reason = "not a whole number from 0 to 18446744073709551615";
        return false;
    }
    options->seed = seed;
    return true;
}

bool apply_apex(const char* text, PrismOptions* options, std::string* reason) {
    return read_bounded(text, 0.0, 180.0, true, &options->apex_deg, reason);
}

bool apply_incidence(const char* text, PrismOptions* options, std::string* reason) {
    if (std::strcmp(text, "min") == 0) {
        options->incidence_min = true;
        return true;
    }
    if (!read_bounded(text, -90.0, 90.0, true, &options->incidence_deg, reason)) {
        if (*reason == "not a number") {
            *reason = "neither a number nor min";
        }
        return false;
    }
    options->incidence_min = false;
    return true;
}

bool apply_path(const char* text, std::string* path, std::string* reason) {
    if (text[0] == '\0') {
        *reason = "an empty file name";
        return false;
    }
    *path = text;
    return true;
}

bool apply_out(const char* text, PrismOptions* options, std::string* reason) {
    return apply_path(text, &options->out, reason);
}

bool apply_json(const char* text, PrismOptions* options, std::string* reason) {
    return apply_path(text, &options->json, reason);
}

bool apply_library(const char* text, PrismOptions* options, std::string* reason) {
    return apply_path(text, &options->library, reason);
}

bool apply_size(const char* text, PrismOptions* options, std::string* reason) {
    const char* cross = std::strchr(text, 'x');
    if (cross == nullptr) {
        *reason = "not of the form WxH";
        return false;
    }
    const std::string w(text, cross);
    uint64_t width;
    uint64_t height;
    if (!read_count(w.c_str(), 16, 4096, &width, reason) ||
        !read_count(cross + 1, 16, 4096, &height, reason)) {
        *reason = "not of the form WxH with each from 16 to 4096";
        return false;
    }
    options->width = static_cast<int>(width);
    options->height = static_cast<int>(height);
    return true;
}

bool apply_sampling(const char* text, PrismOptions* options, std::string* reason) {
    if (std::strcmp(text, "stratified") == 0) {
        options->sampling = Sampling::stratified;
    } else if (std::strcmp(text, "random") == 0) {
        options->sampling = Sampling::random;
    } else {
        *reason = "must be stratified or random";
        return false;
    }
    return true;
}

bool apply_glass(const char* text, PrismOptions* options, std::string* reason) {
    if (text[0] == '\0') {
        *reason = "an empty glass name";
        return false;
    }
    options->glass = text;
    return true;
}

// The range of K is the glass library's to judge, when the glass is chosen.
bool apply_white(const char* text, PrismOptions* options, std::string* reason) {
    if (!read_real(text, &options->white, reason)) {
        return false;
    }
    options->white_given = true;
    return true;
}

bool apply_quiet(const char*, PrismOptions* options, std::string*) {
    options->quiet = true;
    return true;
}

bool apply_help(const char*, PrismOptions* options, std::string*) {
    options->help = true;
    return true;
}

bool apply_version(const char*, PrismOptions* options, std::string*) {
    options->version = true;
    return true;
}

const Option kOptions[] = {
    {"--photons", "N", "photons to trace (default 1000000)", apply_photons},
    {"--threads", "N", "threads to trace on (default: one a core)", apply_threads},
    {"--seed", "S", "seed of the photons' random streams (default 1)", apply_seed},
    {"--apex", "DEG", "the prism's apex angle (default 60)", apply_apex},
    {"--incidence", "DEG|min",
     "the beam's angle to the first face's normal, or min\n"
     "(default): minimum deviation at the mid index",
     apply_incidence},
    {"--glass", "NAME",
     "take all five parameters from a catalogue glass\n"
     "(irisfan-glass --list shows them), balanced to white",
     apply_glass},
    {"--white", "K", "with --glass: mean outgoing energy of white light\n(default 1)", apply_white},
    {"--ior-red", "X", "index of refraction at the red end (default 1.513)", apply_ior<0>},
    {"--ior-magenta", "X", "index of refraction at the magenta end (default 1.531)", apply_ior<1>},
    {"--boost-yellow", "X", "extra energy around yellow (default 0)", apply_boost<2>},
    {"--boost-cyan", "X", "extra energy around cyan (default 0)", apply_boost<3>},
    {"--boost-magenta", "X", "extra energy towards magenta (default 0)", apply_boost<4>},
    {"--out", "FILE.png", "the picture (default prism.png)", apply_out},
    {"--json", "FILE", "also write the table as JSON", apply_json},
    {"--size", "WxH", "the picture's size in pixels (default 960x540)", apply_size},
    {"--library", "PATH",
     "the irisfan library to load (default: " IRISFAN_LIBRARY_FILE_NAME "\n"
     "beside this program, else in " IRISFAN_LIBRARY_DIR_FROM_PROGRAM "/ from it)",
     apply_library},
    {"--sampling", "stratified|random",
     "stratified (default): spectrum positions spread evenly\n"
     "over the run; random: plain draws",
     apply_sampling},
    {"--quiet", nullptr, "print nothing but errors", apply_quiet},
    {"--help", nullptr, "show this help", apply_help},
    {"--version", nullptr, "show the release's version", apply_version},
};

const Option* find_option(const std::string& name) {
    for (const Option& option : kOptions) {
        if (name == option.name) {
            return &option;
        }
    }
    return nullptr;
}

}  // namespace

bool parse_options(int argc, const char* const* argv, PrismOptions* options, std::string* error) {
    for (int k = 1; k < argc; ++k) {
        std::string argument = argv[k];
        std::string value;
        bool has_value = false;
        // --name=value is the same as --name value.
        const size_t equals = argument.find('=');
        if (argument.rfind("--", 0) == 0 && equals != std::string::npos) {
            value = argument.substr(equals + 1);
            argument.resize(equals);
            has_value = true;
        }
        const Option* option = find_option(argument);
        if (option == nullptr) {
            *error = argument.rfind("-", 0) == 0 ? "unknown option " + argument
                                                 : "unexpected argument \"" + argument + "\"";
            return false;
        }
        if (option->value_name == nullptr) {
            if (has_value) {
                *error = argument + " takes no value";
                return false;
            }
        } else if (!has_value) {
            if (k + 1 >= argc) {
                *error = argument + " needs a value (" + option->value_name + ")";
                return false;
            }
            value = argv[++k];
        }
        std::string reason;
        if (!option->apply(value.c_str(), options, &reason)) {
            *error = argument + " \"" + value + "\": " + reason;
            return false;
        }
    }
    return true;
}

bool resolve_params(const PrismOptions& options, irisfan_params* params, std::string* error) {
    *params = kDefaultParams;
    if (options.glass.empty()) {
        if (options.white_given) {
            *error = "--white needs --glass: it balances a catalogue glass's boosts";
            return false;
        }
    } else {
        std::string reason;
        if (!glass_shader_params(options.glass, options.white, params, &reason)) {
            *error = "--glass \"" + options.glass + "\": " + reason;
            return false;
        }
    }
    for (int k = 0; k < kParamCount; ++k) {
        if (options.param_is_given[k]) {
            params->*kParamFields[k] = options.params_given.*kParamFields[k];
        }
    }
    return true;
}

std::string usage_text() {
    std::string text =
        "usage: irisfan-prism [OPTION...]\n"
        "Traces a white beam through a glass prism with the irisfan photon shader and\n"
        "writes a picture of the fan of colours and a table of what came out.\n\n";
    for (const Option& option : kOptions) {
        std::string left = std::string("  ") + option.name;
        if (option.value_name != nullptr) {
            left += std::string(" ") + option.value_name;
        }
        if (left.size() < 28) {
            left.resize(28, ' ');
        } else {
            left += "\n" + std::string(28, ' ');
        }
        for (const char* c = option.help; *c != '\0'; ++c) {
            left += *c == '\n' ? "\n" + std::string(28, ' ') : std::string(1, *c);
        }
        text += left + "\n";
    }
    return text;
}

std::string version_text() {
    return "irisfan-prism " IRISFAN_RELEASE_VERSION "\n";
}
