// SPDX-License-Identifier: Apache-2.0
// How the programs end: their exit statuses, and the line that says why.
#pragma once

#include <string>

// The exit statuses of the programs.
constexpr int kExitBadInput = 2;  // the command line or a value it gives is refused
constexpr int kExitFailed = 1;    // the work could not be done: a library, a file

// Prints `PROGRAM: MESSAGE` to standard error and returns `status`.
int report_failure(const char* program, const std::string& message, int status);

// Flushes standard output and returns `status`; when a write to it failed (a
// full disk, a pipe nobody reads), says so, `PROGRAM: cannot write standard
// output: REASON`, and returns kExitFailed.
int finish_standard_output(const char* program, int status);
