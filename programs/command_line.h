// SPDX-License-Identifier: Apache-2.0
// The conventions both programs' command lines keep, on CLI11.
//
// - `--name value` and `--name=value` alike; `-h` and `--help` print the help
//   that CLI11 makes from the options, `--version` the release's version, and
//   both win over any error.
// - An option given twice is refused, a flag as well: the one rule for
//   repeats, so that no value is silently overridden.
// - A word that starts with a dash is not taken for a value (`--out --json x`
//   is "--out needs a value"); a negative number is a value.
// - An unknown option and an unexpected argument are refused by name.
// - Each value is read by one of the readers below, and a refused value's
//   message names the option and the value as given:
//   `--photons "2.5": not a whole number`.
// - Options that need or exclude each other say so with CLI11's needs() and
//   excludes(): "--white requires --glass", "--white excludes --boosts".
// A refusal is printed as `PROGRAM: MESSAGE (see --help)`, exit status 2.
#pragma once

#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The exit statuses of both programs.
constexpr int kExitBadInput = 2;  // the command line or a value it gives is refused
constexpr int kExitFailed = 1;    // the work could not be done: a library, a file

// An option as given: its name and its values.
struct GivenOption {
    std::string name;
    std::vector<std::string> values;
};

// Adds `name VALUE_NAME` with `count` values; `read` gets them when the option
// is given. `read` refuses a value by throwing, through refuse_value.
CLI::Option* add_valued_option(CLI::App& app, const std::string& name,
                               const std::string& value_name, const std::string& help,
                               std::function<void(const GivenOption&)> read, int count = 1);

// Adds a flag, which sets `*given`.
CLI::Option* add_flag_option(CLI::App& app, const std::string& name, const std::string& help,
                             bool* given);

enum class Parsed { go_on, help, version, refused };

// Parses `argv` with the options added to `app`, then runs `check`, which may
// refuse what the options say together. *text is then the help, the version
// or the refusal's message.
Parsed parse_command_line(CLI::App& app, int argc, const char* const* argv, std::string* text,
                          const std::function<void()>& check = {});

// Prints the help or the version (to standard output) or the refusal (to
// standard error) as both programs do, and returns the exit status.
int finish_command_line(const char* program, Parsed parsed, const std::string& text);

// Flushes standard output and returns `status`; when a write to it failed (a
// full disk, a pipe nobody reads), says so, `PROGRAM: cannot write standard
// output: REASON`, and returns kExitFailed.
int finish_standard_output(const char* program, int status);

// Prints `PROGRAM: MESSAGE` to standard error and returns `status`.
int report_failure(const char* program, const std::string& message, int status);

// Refuses a value: `OPTION "VALUE": REASON`.
[[noreturn]] void refuse_value(const std::string& option, const std::string& value,
                               const std::string& reason);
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
// A whole number written in decimal digits that fits 64 bits; the same.
bool parse_whole(const std::string& text, uint64_t* value);

// The readers: the value, or a refusal naming the option and the value.
double read_real(const GivenOption& option, const std::string& text, const RealRange& range = {});
uint64_t read_whole(const GivenOption& option, const std::string& text, const WholeRange& range);
// The index of `text` among `choices`.
size_t read_choice(const GivenOption& option, const std::string& text,
                   const std::vector<std::string>& choices);
