// SPDX-License-Identifier: Apache-2.0
// The programs' seam to the operating system, but for their output files
// (output_file_seam.h). One source file per platform implements it.
#pragma once

#include <string>

// Whether standard error is a terminal, where a progress bar may be drawn.
bool stderr_is_terminal();

// The folder of the running program, where the library is built beside it.
std::string program_folder();
