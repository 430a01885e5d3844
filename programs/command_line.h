// SPDX-License-Identifier: Apache-2.0
// The conventions both programs' command lines keep, on CLI11.
//
// - Each option is bound to its field, and each value checked by a
//   validator: the strict number readers here, a keyword, or the program's
//   own. A refused value's message names the option and the value as given:
//   `--photons "2.5": not a whole number`.
// - `--name value` and `--name=value` alike; `-h` and `--help` print the help
//   that CLI11 makes from the options, `--version` the release's version, and
//   both win over any error.
// - An option given twice is refused, a flag as well: the one rule for
//   repeats, so that no value is silently overridden.
// - A word that names an option is not taken for a value (`--out --json x`
//   is "--out needs a value"); a negative number is a value.
// - An unknown option and an unexpected argument are refused by name.
// - Options that need or exclude each other say so with CLI11's needs() and
//   excludes(): "--white requires --glass", "--white excludes --boosts".
// A refusal is printed as `PROGRAM: MESSAGE (see --help)`, exit status 2.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "programs/program_exit.h"

// CLI11's classes, only declared: a file that adds options includes
// <CLI/CLI.hpp> itself, and the programs' other files compile without its
// headers, the heaviest of their builds.
namespace CLI {
class App;
class Option;
class Validator;
}  // namespace CLI

// Sets the conventions on a new `app`, before its options are added.
void keep_conventions(CLI::App& app);

// A flag bound to `given`, refused when given twice or with a value.
CLI::Option* add_flag_option(CLI::App& app, const std::string& name, bool* given,
                             const std::string& help);

enum class Parsed { go_on, help, version, refused };

// Parses `argv` with the options added to `app`, then runs `check`, which may
// refuse what the options say together. *text is then the help, the version
// or the refusal's message.
Parsed parse_command_line(CLI::App& app, int argc, const char* const* argv, std::string* text,
                          const std::function<void()>& check = {});

// Prints the help or the version (to standard output) or the refusal (to
// standard error) as both programs do, and returns the exit status.
int finish_command_line(const char* program, Parsed parsed, const std::string& text);

// Refuses the command line with a message of its own.
[[noreturn]] void refuse_command_line(const std::string& message);

// The range of a real value; infinite bounds are none. `open`: the bounds
// themselves are outside.
struct RealRange {
    double least = -HUGE_VAL;
    double most = HUGE_VAL;
    bool open = false;
};

// The range of a whole value, both ends included.
struct WholeRange {
    uint64_t least;
    uint64_t most;
};

// A number as the messages and the help write it: "%g".
std::string number_text(double value);

// "from 1 to 4", "above 0 and below 180", "at least 0.35".
std::string range_text(const RealRange& range);
std::string range_text(const WholeRange& range);

// A real number written in decimal or scientific notation, finite as a
// double; false for anything else (hexadecimal, inf, nan, spaces), leaving
// *value as it was.
bool parse_real(const std::string& text, double* value);
// Whether `text` is written as such a number, finite or not (1e400 is).
bool is_decimal(const std::string& text);
// A whole number written in decimal digits that fits 64 bits; the same.
bool parse_whole(const std::string& text, uint64_t* value);

// What the validators say of a value: empty when it is taken, else
// `"VALUE": REASON`.
std::string real_refusal(const std::string& text, const RealRange& range);
std::string whole_refusal(const std::string& text, const WholeRange& range);

// The validators. Each also hands CLI11's conversion the value as the reader
// here reads it.
CLI::Validator real_in(const RealRange& range);
CLI::Validator whole_in(const WholeRange& range);
// One of `keywords` (written in lower case), in any case, for an
// enumeration's field: the value becomes its index.
CLI::Validator keyword_in(const std::vector<std::string>& keywords);
