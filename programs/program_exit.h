// SPDX-License-Identifier: Apache-2.0
// How the programs end: their exit statuses, and the line that says why.
#pragma once

#include <cstdio>
#include <string>

// The exit statuses of the programs.
constexpr int kExitBadInput = 2;  // the command line or a value it gives is refused
constexpr int kExitFailed = 1;    // the work could not be done: a library, a file

// Prints `PROGRAM: MESSAGE` to standard error and returns `status`.
int report_failure(const char* program, const std::string& message, int status);

// A program's main: buffers standard output (buffer_standard_output), runs
// `run` and returns its status. An exception that reaches it, from any of the
// program's threads, is said as the program's failure, with kExitFailed; the
// outputs' temporary files are gone by then, removed on the way out.
int run_program(const char* program, int (*run)(int argc, char** argv), int argc, char** argv);

// Holds what the program prints to standard output until it flushes it, so
// that a failed write is caught, with its reason, where it is flushed:
// written as it goes (unbuffered on a device, a console, and by its printf
// at any time), the Windows C runtime would lose the reason by the end.
// Called first by run_program.
void buffer_standard_output();

// Prints `text` to `stream` (standard output, or standard error in its
// place) and flushes it: the table's head before a long run, its rest after.
// A failure of standard output is kept, with its reason, for
// finish_standard_output to report. Standard output is written by this,
// by fputs and by finish_standard_output, never by printf.
void print_as_it_goes(std::FILE* stream, const std::string& text);

// Flushes standard output and returns `status`; when a write to it failed (a
// full disk, a pipe nobody reads), says so, `PROGRAM: cannot write standard
// output: REASON`, and returns kExitFailed.
int finish_standard_output(const char* program, int status);
