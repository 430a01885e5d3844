// SPDX-License-Identifier: Apache-2.0
// The programs' seam to the operating system, but for their output files
// (output_file_seam.h). One source file per platform implements it.
#pragma once

#include <string>

// Whether standard error is a terminal, where a progress bar may be drawn.
bool stderr_is_terminal();
// The width of that terminal in columns, 0 when it cannot be known.
int stderr_columns();

// The cores the program may run on, by its affinity mask (a program started
// with `taskset` or `start /affinity` has fewer than are on line); 0 when
// they cannot be counted.
unsigned usable_cores();

// The folder of the running program, where the library is built beside it.
std::string program_folder();

// `path` as the platform writes it: its own separator throughout, with no
// "." or "..", so that a path made of the program's folder and a way from it
// (bin/../lib/irisfan) is printed as the file it names.
std::string normal_path(const std::string& path);
