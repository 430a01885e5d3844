// SPDX-License-Identifier: Apache-2.0
// A scene program's two outputs, its picture (--out) and its JSON (--json):
// opened before the work, so that one that cannot be written is found before
// any is done; written and then committed after it; and removed, if not
// committed, when the program fails on the way.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "programs/output_file.h"

struct ProgramOutputs {
    std::string out;                  // as given
    std::optional<std::string> json;  // as given; none: no JSON
    OutputFile png_file;
    OutputFile json_file;
    ~ProgramOutputs();
};

// Opens both. An output that is one of the run's `inputs` (the scene's
// files) is refused, as the two are when they are one file. On failure
// returns false with the message and the exit status.
bool open_program_outputs(const std::string& out, const std::optional<std::string>& json,
                          const std::vector<std::string>& inputs, ProgramOutputs* outputs,
                          std::string* error, int* status);

// Whether either goes to standard output, which then keeps to it alone.
bool to_standard_output(const ProgramOutputs& outputs);

// Writes both, then commits both; the JSON only when one was asked for. On
// failure returns false with a message that names the option and the file.
bool finish_program_outputs(ProgramOutputs* outputs, const std::vector<unsigned char>& png,
                            const std::string& json, std::string* error);
