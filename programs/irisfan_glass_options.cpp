#include "programs/irisfan_glass_options.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>

const char* const kUsage =
    "usage: irisfan-glass GLASS [--red-nm NM] [--violet-nm NM] [--white K | --boosts Y C M]\n"
    "                     [--format table|pairs|json]\n"
    "       irisfan-glass --abbe ND VD [same options]\n"
    "       irisfan-glass --ior-red X --ior-magenta Y [--white K | --boosts Y C M] [--format F]\n"
    "       irisfan-glass --list\n"
    "       irisfan-glass --version\n"
    "\n"
    "Prints the five irisfan shader parameters for a glass.\n"
    "  GLASS            a name from the built-in catalogue (--list shows it)\n"
    "  --abbe ND VD     n_d and Abbe number V_d: a two-term Cauchy fit n = A + B/lambda^2\n"
    "  --ior-red X --ior-magenta Y\n"
    "                   the two indices of refraction, given directly\n"
    "  --red-nm NM      where ior_red is taken (default 700; 300 to 1000)\n"
    "  --violet-nm NM   where ior_magenta is taken (default 400; below the red one)\n"
    "  --white K        boosts for a mean outgoing energy of K times the incoming in every\n"
    "                   channel (default 1; at least 0.35)\n"
    "  --boosts Y C M   your own boost_yellow, boost_cyan and boost_magenta\n"
    "  --format F       table (default), pairs (name value lines) or json\n"
    "  --list           the catalogue, with n_d and V_d\n"
    "  --version        the release's version\n";

const char* const kVersion = "irisfan-glass " IRISFAN_RELEASE_VERSION "\n";

namespace {

struct Option {
    const char* name;
    int values;
};

const Option kOptions[] = {
    {"--help", 0},    {"--version", 0},     {"--list", 0},   {"--abbe", 2},
    {"--ior-red", 1}, {"--ior-magenta", 1}, {"--red-nm", 1}, {"--violet-nm", 1},
    {"--white", 1},   {"--boosts", 3},      {"--format", 1},
};

bool fail(std::string* error, const std::string& message) {
    *error = message;
    return false;
}

bool read_number(const char* option, const char* text, double* value, std::string* error) {
    char* end = nullptr;
    *value = std::strtod(text, &end);
    if (end == text || *end != '\0' || !std::isfinite(*value)) {
        return fail(error, std::string(option) + " needs a number, got \"" + text + "\"");
    }
    return true;
}

bool read_format(const char* text, OutputFormat* format, std::string* error) {
    if (std::strcmp(text, "table") == 0) {
        *format = OutputFormat::table;
    } else if (std::strcmp(text, "pairs") == 0) {
        *format = OutputFormat::pairs;
    } else if (std::strcmp(text, "json") == 0) {
        *format = OutputFormat::json;
    } else {
        return fail(error, std::string("--format is table, pairs or json, not \"") + text + "\"");
    }
    return true;
}

// Reads one option's values into the command line.
bool apply(const std::string& option, const char* const* values, CommandLine* line,
           std::string* error) {
    GlassRequest& request = line->request;
    const char* name = option.c_str();
    if (option == "--help") {
        line->help = true;
    } else if (option == "--version") {
        line->version = true;
    } else if (option == "--list") {
        line->list = true;
    } else if (option == "--abbe") {
        request.source = GlassRequest::abbe;
        return read_number(name, values[0], &request.n_d, error) &&
               read_number(name, values[1], &request.v_d, error);
    } else if (option == "--ior-red") {
        request.source = GlassRequest::indices;
        return read_number(name, values[0], &request.ior_red, error);
    } else if (option == "--ior-magenta") {
        request.source = GlassRequest::indices;
        return read_number(name, values[0], &request.ior_magenta, error);
    } else if (option == "--red-nm") {
        return read_number(name, values[0], &request.red_nm, error);
    } else if (option == "--violet-nm") {
        return read_number(name, values[0], &request.violet_nm, error);
    } else if (option == "--white") {
        return read_number(name, values[0], &request.white, error);
    } else if (option == "--boosts") {
        request.own_boosts = true;
        return read_number(name, values[0], &request.boosts.yellow, error) &&
               read_number(name, values[1], &request.boosts.cyan, error) &&
               read_number(name, values[2], &request.boosts.magenta, error);
    } else if (option == "--format") {
        return read_format(values[0], &line->format, error);
    }
    return true;
}

bool check_combination(const std::set<std::string>& given, bool named, std::string* error) {
    auto has = [&](const char* option) { return given.count(option) != 0; };
    if (has("--list")) {
        if (given.size() > 1 || named) {
            return fail(error, "--list takes no other option or glass");
        }
        return true;
    }
    const bool indices = has("--ior-red") || has("--ior-magenta");
    if (named + has("--abbe") + indices > 1) {
        return fail(error,
                    "give only one of a glass name, --abbe and --ior-red with --ior-magenta");
    }
    if (named + has("--abbe") + indices == 0) {
        return fail(error,
                    "no glass given: name one (--list shows them), or give --abbe ND VD, or "
                    "--ior-red X --ior-magenta Y");
    }
    if (indices && !(has("--ior-red") && has("--ior-magenta"))) {
        return fail(error, "--ior-red and --ior-magenta go together");
    }
    if (indices && (has("--red-nm") || has("--violet-nm"))) {
        return fail(error,
                    "--red-nm and --violet-nm choose where a glass's indices are taken; they "
                    "do not go with --ior-red and --ior-magenta");
    }
    if (has("--white") && has("--boosts")) {
        return fail(error, "--white chooses the boosts; it does not go with --boosts");
    }
    return true;
}

const Option* find_option(const std::string& name) {
    for (const Option& option : kOptions) {
        if (name == option.name) {
            return &option;
        }
    }
    return nullptr;
}

}  // namespace

bool parse_command_line(int argc, const char* const* argv, CommandLine* line, std::string* error) {
    *line = CommandLine{};
    std::set<std::string> given;
    bool named = false;
    for (int i = 0; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.size() < 2 || argument[0] != '-') {
            if (named) {
                return fail(error, "two glasses given: \"" + line->request.name + "\" and \"" +
                                       argument + "\"");
            }
            named = true;
            line->request.name = argument;
            continue;
        }
        const Option* option = find_option(argument);
        if (option == nullptr) {
            return fail(error, "unknown option \"" + argument + "\" (--help lists them)");
        }
        if (!given.insert(argument).second) {
            return fail(error, argument + " given twice");
        }
        if (argc - 1 - i < option->values) {
            return fail(error, argument + " needs " + std::to_string(option->values) +
                                   (option->values == 1 ? " value" : " values"));
        }
        if (!apply(argument, argv + i + 1, line, error)) {
            return false;
        }
        i += option->values;
    }
    if (given.count("--help") != 0) {
        line->help = true;
        return true;
    }
    if (given.count("--version") != 0) {
        return true;
    }
    return check_combination(given, named, error);
}
