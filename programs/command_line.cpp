// SPDX-License-Identifier: Apache-2.0
#include "programs/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "glass/edit_distance.h"
#include "standin/quoted.h"

namespace {

// Our own refusals, which the refusal's message takes as they are.
class CommandLineRefusal : public CLI::ParseError {
  public:
    explicit CommandLineRefusal(const std::string& message)
        : CLI::ParseError("CommandLineRefusal", message, CLI::ExitCodes::ValidationError) {}
};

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

// A word that names an option, never a value: one that starts with a dash,
// but for a negative number, as CLI11 tells them apart ("--" among them).
bool is_option_word(const std::string& word) {
    if (word.size() < 2 || word[0] != '-' || is_digit(word[1])) {
        return false;
    }
    // -inf and -nan are meant as numbers, and refused as values.
    const std::string after_dash = CLI::detail::to_lower(word.substr(1));
    return after_dash.rfind("inf", 0) != 0 && after_dash.rfind("nan", 0) != 0;
}

// "; did you mean --photons?" for an option a letter or two from `given`.
std::string option_suggestion(const CLI::App& app, const std::string& given) {
    std::string nearest;
    size_t least = kMostEditsOfASlip + 1;
    for (const CLI::Option* option : app.get_options()) {
        for (const std::string& name : option->get_lnames()) {
            const size_t distance = edit_distance(given, "--" + name);
            if (distance < least) {
                least = distance;
                nearest = "--" + name;
            }
        }
    }
    return nearest.empty() ? "" : "; did you mean " + nearest + "?";
}

// CLI11 takes the words after an option for its values, whatever they are:
// where one of them names an option, or there are too few, the option is
// refused here first. `--name=value` gives the first value in its word, and
// `--name=` none.
void refuse_missing_values(const CLI::App& app, const std::vector<std::string>& words) {
    for (size_t k = 0; k < words.size() && words[k] != "--"; ++k) {
        const size_t equals = words[k].find('=');
        const std::string name = words[k].substr(0, equals);
        const CLI::Option* option = app.get_option_no_throw(name);
        if (option == nullptr || !option->nonpositional()) {
            continue;
        }
        const size_t count = static_cast<size_t>(option->get_items_expected_min());
        const std::string needs =
            count == 0 ? " takes no value"
                       : " needs " + (count == 1 ? "a value" : std::to_string(count) + " values") +
                             " (" + option->get_type_name() + ")";
        // "--name=" gives nothing: CLI11 would take the next word instead.
        if (equals + 1 == words[k].size()) {
            refuse_command_line(name + needs);
        }
        if (count == 0) {
            continue;
        }
        const size_t in_word = equals != std::string::npos && equals + 1 < words[k].size() ? 1 : 0;
        for (size_t value = 1; value + in_word <= count; ++value) {
            if (k + value >= words.size() || is_option_word(words[k + value])) {
                refuse_command_line(name + needs);
            }
        }
        k += count - in_word;
    }
}

// What CLI11 could not place: an unknown option or an unexpected argument.
// The first one is refused; "--" ends the options, and CLI11 keeps it here.
void refuse_left_over(const CLI::App& app, const std::vector<std::string>& left_over) {
    bool options_ended = false;
    for (const std::string& argument : left_over) {
        if (argument == "--" && !options_ended) {
            options_ended = true;
            continue;
        }
        double number;
        if (!options_ended && argument.size() > 1 && argument[0] == '-' &&
            !parse_real(argument, &number)) {
            const std::string name = argument.substr(0, argument.find('='));
            refuse_command_line("unknown option " + quoted_input(name) +
                                option_suggestion(app, name));
        }
        refuse_command_line("unexpected argument " + quoted_input(argument));
    }
}

// The one form of a refusal, from what CLI11 or this file threw.
std::string refusal_message(const CLI::App& app, const CLI::ParseError& error) {
    const std::string what = error.what();
    // CLI11 writes "NAME: MESSAGE", and the validators' messages start with
    // the value: `--white "abc": not a number`.
    if (dynamic_cast<const CLI::ValidationError*>(&error) != nullptr) {
        const size_t colon = what.find(": ");
        return what.substr(0, colon) + " " + what.substr(colon + 2);
    }
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr) {
        // MultiOptionPolicy::Throw: more values than the option takes once.
        for (const CLI::Option* option : app.get_options()) {
            if (option->count() >
                static_cast<size_t>(std::max(1, option->get_items_expected_max()))) {
                return option->get_name() + " given twice";
            }
        }
        // disable_flag_override: "quiet was given a disallowed flag override".
        const size_t flag_end = what.find(" was given a disallowed flag override");
        if (flag_end != std::string::npos) {
            return "--" + what.substr(0, flag_end) + " takes no value";
        }
    }
    return what;
}

// CLI11 converts a real with strtold and then to double: rounded twice, that
// can miss strtod's double by one unit. Where it would, it is handed
// strtod's double exactly.
void as_read_here(double value, std::string* text) {
    if (static_cast<double>(std::strtold(text->c_str(), nullptr)) != value) {
        char exact[40];
        std::snprintf(exact, sizeof exact, "%a", value);
        *text = exact;
    }
}

// The help as CLI11 makes it, within 80 columns: each option's help wrapped
// beside the column of names, what it needs or excludes said in its help's
// own words rather than as CLI11's lists, and no blank line at the end.
class HelpWithin80Columns : public CLI::Formatter {
  public:
    static constexpr size_t kColumns = 80;

    std::string make_option_opts(const CLI::Option* option) const override {
        const std::string type = option->get_type_name();
        return type.empty() || option->get_type_size_max() == 0 ? "" : " " + type;
    }

    std::string make_option_desc(const CLI::Option* option) const override {
        return wrapped(option->get_description(), kColumns - get_column_width());
    }

    std::string make_help(const CLI::App* app, std::string name,
                          CLI::AppFormatMode mode) const override {
        std::string help = CLI::Formatter::make_help(app, std::move(name), mode);
        while (help.size() > 1 && help[help.size() - 1] == '\n' && help[help.size() - 2] == '\n') {
            help.pop_back();
        }
        return help;
    }

  private:
    // Words put on lines of at most `width` columns, '\n' between lines.
    static std::string wrapped(const std::string& text, size_t width) {
        std::string out;
        size_t line = 0;
        size_t at = 0;
        while (at < text.size()) {
            const size_t end = std::min(text.find(' ', at), text.size());
            const std::string word = text.substr(at, end - at);
            if (line > 0 && line + 1 + word.size() > width) {
                out += '\n';
                line = 0;
            } else if (line > 0) {
                out += ' ';
                ++line;
            }
            out += word;
            line += word.size();
            at = end + 1;
        }
        return out;
    }
};

}  // namespace

void keep_conventions(CLI::App& app) {
    app.formatter(std::make_shared<HelpWithin80Columns>());
    // Each option once, and a flag without a value.
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::Throw);
    app.option_defaults()->disable_flag_override();
    // Left-over words are refused by name, after the options are read.
    app.allow_extras();
    // One command line on both platforms: /name is a path, as on Linux.
    app.allow_windows_style_options(false);
}

CLI::Option* add_flag_option(CLI::App& app, const std::string& name, bool* given,
                             const std::string& help) {
    // CLI11 lets a flag be given again unless told otherwise.
    return app.add_flag(name, *given, help)->multi_option_policy(CLI::MultiOptionPolicy::Throw);
}

Parsed parse_command_line(CLI::App& app, int argc, const char* const* argv, std::string* text,
                          const std::function<void()>& check) {
    const std::string version = app.get_name() + " " IRISFAN_RELEASE_VERSION "\n";
    app.set_version_flag("--version", version, "show the release's version")
        ->disable_flag_override();
    app.get_help_ptr()->disable_flag_override();
    // --help and --version win over any error: they are looked for first,
    // among the words before "--", where none of them is ever a value.
    const std::vector<std::string> words(argv + 1, argv + argc);
    const auto options_end = std::find(words.begin(), words.end(), "--");
    const auto given = [&](const char* word) {
        return std::find(words.begin(), options_end, word) != options_end;
    };
    if (given("-h") || given("--help")) {
        *text = app.help();
        return Parsed::help;
    }
    if (given("--version")) {
        *text = version;
        return Parsed::version;
    }
    try {
        refuse_missing_values(app, words);
        app.parse(argc, argv);
        refuse_left_over(app, app.remaining());
        if (check) {
            check();
        }
    } catch (const CLI::ParseError& error) {
        *text = refusal_message(app, error);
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

void refuse_command_line(const std::string& message) {
    throw CommandLineRefusal(message);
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

bool is_decimal(const std::string& text) {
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
    return at == text.size();
}

bool parse_real(const std::string& text, double* value) {
    if (!is_decimal(text)) {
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

std::string real_refusal(const std::string& text, const RealRange& range) {
    double value;
    if (!parse_real(text, &value)) {
        // A decimal too large for a double is a number, out of range.
        return quoted_input(text) + (is_decimal(text)
                                         ? ": out of range, must be " + range_text(range)
                                         : ": not a number");
    }
    const bool inside = range.open ? value > range.least && value < range.most
                                   : value >= range.least && value <= range.most;
    return inside ? "" : quoted_input(text) + ": out of range, must be " + range_text(range);
}

std::string whole_refusal(const std::string& text, const WholeRange& range) {
    uint64_t value;
    if (!parse_whole(text, &value)) {
        // Digits beyond 64 bits are a whole number, out of range.
        size_t at = 0;
        const bool digits = skip_digits(text, &at) && at == text.size();
        return quoted_input(text) +
               (digits ? ": out of range, must be " + range_text(range) : ": not a whole number");
    }
    const bool inside = value >= range.least && value <= range.most;
    return inside ? "" : quoted_input(text) + ": out of range, must be " + range_text(range);
}

CLI::Validator real_in(const RealRange& range) {
    return CLI::Validator(
        [range](std::string& text) {
            const std::string refusal = real_refusal(text, range);
            if (refusal.empty()) {
                as_read_here(std::strtod(text.c_str(), nullptr), &text);
            }
            return refusal;
        },
        "");
}

CLI::Validator whole_in(const WholeRange& range) {
    return CLI::Validator(
        [range](std::string& text) {
            const std::string refusal = whole_refusal(text, range);
            uint64_t value;
            // CLI11 reads a leading 0 as the start of an octal number.
            if (refusal.empty() && parse_whole(text, &value)) {
                text = std::to_string(value);
            }
            return refusal;
        },
        "");
}

CLI::Validator keyword_in(const std::vector<std::string>& keywords) {
    return CLI::Validator(
        [keywords](std::string& text) {
            std::string listed;
            // Without regard to case, as every keyword and glass name is.
            const std::string lowered = CLI::detail::to_lower(text);
            for (size_t k = 0; k < keywords.size(); ++k) {
                if (lowered == keywords[k]) {
                    text = std::to_string(k);
                    return std::string();
                }
                listed += (k == 0 ? "" : k + 1 == keywords.size() ? " or " : ", ") + keywords[k];
            }
            return quoted_input(text) + ": must be " + listed;
        },
        "");
}
