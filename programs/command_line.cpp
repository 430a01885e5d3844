// SPDX-License-Identifier: Apache-2.0
#include "programs/command_line.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// CLI11 keeps every occurrence's values, an empty one between two
// occurrences (inject_separator), so that a repeat shows as more values than
// the option takes; an option given with no value, or an empty one, has an
// empty value.
void check_values(const std::string& name, const std::string& value_name, size_t count,
                  const std::vector<std::string>& values) {
    if (values.size() > count) {
        refuse_command_line(name + " given twice");
    }
    bool complete = values.size() == count;
    for (const std::string& value : values) {
        complete = complete && !value.empty();
    }
    if (!complete) {
        refuse_command_line(name + " needs " +
                            (count == 1 ? "a value" : std::to_string(count) + " values") + " (" +
                            value_name + ")");
    }
}

// What CLI11 could not place: an unknown option or an unexpected argument.
// The first one is refused; "--" ends the options, and CLI11 keeps it here.
void refuse_left_over(const std::vector<std::string>& left_over) {
    bool options_ended = false;
    for (const std::string& argument : left_over) {
        if (argument == "--" && !options_ended) {
            options_ended = true;
            continue;
        }
        double number;
        if (!options_ended && argument.size() > 1 && argument[0] == '-' &&
            !parse_real(argument, &number)) {
            refuse_command_line("unknown option \"" + argument.substr(0, argument.find('=')) +
                                "\"");
        }
        refuse_command_line("unexpected argument \"" + argument + "\"");
    }
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Digits from `*at`, at least one; moves `*at` past them.
bool skip_digits(const std::string& text, size_t* at) {
    const size_t start = *at;
    while (*at < text.size() && is_digit(text[*at])) {
        ++*at;
    }
    return *at > start;
}

}  // namespace

CLI::Option* add_valued_option(CLI::App& app, const std::string& name,
                               const std::string& value_name, const std::string& help,
                               std::function<void(const GivenOption&)> read, int count) {
    const size_t values = static_cast<size_t>(count);
    CLI::Option* option = app.add_option(
        name, CLI::callback_t([name, value_name, values, read](const CLI::results_t& results) {
            check_values(name, value_name, values, results);
            read(GivenOption{name, results});
            return true;
        }),
        help);
    // From none up: a word that starts with a dash ends the values, so that
    // it is never taken for one, and a missing value is this file's to report.
    option->expected(0, count)->type_name(value_name);
    option->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    option->inject_separator();
    return option;
}

CLI::Option* add_flag_option(CLI::App& app, const std::string& name, const std::string& help,
                             bool* given) {
    // An option of no value: CLI11 gives "true" for each time it is given,
    // and whatever follows an `=` in place of it.
    CLI::Option* option =
        app.add_option(name, CLI::callback_t([name, given](const CLI::results_t& results) {
                           if (results.size() > 1) {
                               refuse_command_line(name + " given twice");
                           }
                           if (results[0] != "true") {
                               refuse_command_line(name + " takes no value");
                           }
                           *given = true;
                           return true;
                       }),
                       help);
    option->expected(0)->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    return option;
}

Parsed parse_command_line(CLI::App& app, int argc, const char* const* argv, std::string* text,
                          const std::function<void()>& check) {
    // Left-over words are refused here, after the help has had its chance.
    app.allow_extras();
    // CLI11 takes a "--" right after an option's values for the end of that
    // option's values, and reads on for options; an option of no effect,
    // hidden and not to be typed, just before it keeps it the end of options.
    const std::string end_of_values = "--\x1f";
    app.add_flag(end_of_values)->group("");
    const std::string version = app.get_name() + " " IRISFAN_RELEASE_VERSION "\n";
    app.set_version_flag("--version", version, "show the release's version");
    std::vector<std::string> arguments(argv + 1, argv + argc);
    const auto options_end = std::find(arguments.begin(), arguments.end(), "--");
    if (options_end != arguments.end()) {
        arguments.insert(options_end, end_of_values);
    }
    std::reverse(arguments.begin(), arguments.end());  // CLI11 takes them last first
    try {
        app.parse(arguments);
        refuse_left_over(app.remaining());
        if (check) {
            check();
        }
    } catch (const CLI::ParseError& error) {
        // --help and --version win over any error, also one found before
        // CLI11 got to them.
        if (app.get_help_ptr()->count() > 0) {
            *text = app.help();
            return Parsed::help;
        }
        if (app.get_version_ptr()->count() > 0) {
            *text = version;
            return Parsed::version;
        }
        *text = error.what();
        return Parsed::refused;
    }
    return Parsed::go_on;
}

int finish_command_line(const char* program, Parsed parsed, const std::string& text) {
    if (parsed == Parsed::help || parsed == Parsed::version) {
        std::fputs(text.c_str(), stdout);
        return finish_standard_output(program, 0);
    }
    return report_failure(program, text + " (see --help)", kExitBadInput);
}

int finish_standard_output(const char* program, int status) {
    errno = 0;
    // The write that failed may have been an earlier one, whose reason the
    // flush, trying again, brings back.
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) {
        return status;
    }
    const int error = errno;
    return report_failure(program,
                          std::string("cannot write standard output") +
                              (error != 0 ? std::string(": ") + std::strerror(error) : ""),
                          kExitFailed);
}

int report_failure(const char* program, const std::string& message, int status) {
    std::fprintf(stderr, "%s: %s\n", program, message.c_str());
    return status;
}

void refuse_value(const std::string& option, const std::string& value, const std::string& reason) {
    refuse_command_line(option + " \"" + value + "\": " + reason);
}

void refuse_command_line(const std::string& message) {
    throw CLI::ValidationError(message);
}

std::string number_text(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string range_text(const RealRange& range) {
    const bool has_least = std::isfinite(range.least);
    const bool has_most = std::isfinite(range.most);
    if (has_least && has_most && !range.open) {
        return "from " + number_text(range.least) + " to " + number_text(range.most);
    }
    std::string text;
    if (has_least) {
        text = (range.open ? "above " : "at least ") + number_text(range.least);
    }
    if (has_most) {
        text += (has_least ? " and " : "") + std::string(range.open ? "below " : "at most ") +
                number_text(range.most);
    }
    return text;
}

std::string range_text(const WholeRange& range) {
    return "from " + std::to_string(range.least) + " to " + std::to_string(range.most);
}

bool parse_real(const std::string& text, double* value) {
    // [+-] digits [. digits] [e [+-] digits], or with the digits after the
    // point only; strtod alone would take hexadecimal, inf, nan and spaces.
    size_t at = text.empty() || (text[0] != '+' && text[0] != '-') ? 0 : 1;
    const bool whole_part = skip_digits(text, &at);
    bool fraction = false;
    if (at < text.size() && text[at] == '.') {
        ++at;
        fraction = skip_digits(text, &at);
    }
    if (!whole_part && !fraction) {
        return false;
    }
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
            ++at;
        }
        if (!skip_digits(text, &at)) {
            return false;
        }
    }
    if (at != text.size()) {
        return false;
    }
    const double real = std::strtod(text.c_str(), nullptr);
    if (!std::isfinite(real)) {
        return false;
    }
    *value = real;
    return true;
}

bool parse_whole(const std::string& text, uint64_t* value) {
    size_t at = 0;
    if (!skip_digits(text, &at) || at != text.size()) {
        return false;
    }
    errno = 0;
    const unsigned long long whole = std::strtoull(text.c_str(), nullptr, 10);
    if (errno == ERANGE) {
        return false;
    }
    *value = whole;
    return true;
}

double read_real(const GivenOption& option, const std::string& text, const RealRange& range) {
    double value;
    if (!parse_real(text, &value)) {
        refuse_value(option.name, text, "not a number");
    }
    const bool inside = range.open ? value > range.least && value < range.most
                                   : value >= range.least && value <= range.most;
    if (!inside) {
        refuse_value(option.name, text, "out of range, must be " + range_text(range));
    }
    return value;
}

uint64_t read_whole(const GivenOption& option, const std::string& text, const WholeRange& range) {
    uint64_t value;
    if (!parse_whole(text, &value)) {
        // Digits beyond 64 bits are a whole number, out of range.
        size_t at = 0;
        const bool digits = skip_digits(text, &at) && at == text.size();
        refuse_value(option.name, text,
                     digits ? "out of range, must be " + range_text(range) : "not a whole number");
    }
    if (value < range.least || value > range.most) {
        refuse_value(option.name, text, "out of range, must be " + range_text(range));
    }
    return value;
}

size_t read_choice(const GivenOption& option, const std::string& text,
                   const std::vector<std::string>& choices) {
    std::string listed;
    for (size_t k = 0; k < choices.size(); ++k) {
        if (text == choices[k]) {
            return k;
        }
        listed += (k == 0 ? "" : k + 1 == choices.size() ? " or " : ", ") + choices[k];
    }
    refuse_value(option.name, text, "must be " + listed);
}
