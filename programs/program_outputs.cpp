// SPDX-License-Identifier: Apache-2.0
#include "programs/program_outputs.h"

#include "programs/program_exit.h"

namespace {

std::string cannot_write(const char* option, const std::string& target, const std::string& reason) {
    return std::string(option) + " \"" + target + "\": cannot write: " + reason;
}

}  // namespace

// Cleans up after any early return: open handles are closed and uncommitted temporary files
// removed. After a commit, or for a JSON output never opened, there is nothing left to do.
ProgramOutputs::~ProgramOutputs() {
    discard_output_file(&png_file);
    discard_output_file(&json_file);
}

// On false, whatever was opened stays in `outputs` for its destructor to discard. `status` is
// kExitFailed when an output cannot be opened, and kExitBadInput when the paths clash.
bool open_program_outputs(const std::string& out, const std::optional<std::string>& json,
                          const std::vector<std::string>& inputs, ProgramOutputs* outputs,
                          std::string* error, int* status) {
    outputs->out = out;
    outputs->json = json;
    std::string reason;
    *status = kExitFailed;
    if (!open_output_file(out, &outputs->png_file, &reason)) {
        *error = cannot_write("--out", out, reason);
        return false;
    }
    if (json && !open_output_file(*json, &outputs->json_file, &reason)) {
        *error = cannot_write("--json", *json, reason);
        return false;
    }
    // Told apart by what they are, not by how they are spelt.
    if (json && same_output(outputs->png_file, outputs->json_file)) {
        *error = "--out \"" + out + "\" and --json \"" + *json +
                 "\" are the same file: each would overwrite the other";
        *status = kExitBadInput;
        return false;
    }
    // Nor may either be a file the scene is read from, however it is spelt.
    const auto overwrites_input = [&](const char* option, const std::string& target,
                                      const OutputFile& file) {
        for (const std::string& input : inputs) {
            if (output_is_file(file, input)) {
                *error = std::string(option) + " \"" + target + "\" is \"" + input +
                         "\", which the scene is read from: it would be overwritten";
                *status = kExitBadInput;
                return true;
            }
        }
        return false;
    };
    if (overwrites_input("--out", out, outputs->png_file) ||
        (json && overwrites_input("--json", *json, outputs->json_file))) {
        return false;
    }
    return true;
}

// Without --json, `json_file` keeps its default of false, so the option itself need not be
// checked.
bool to_standard_output(const ProgramOutputs& outputs) {
    return outputs.png_file.to_standard_output || outputs.json_file.to_standard_output;
}

bool finish_program_outputs(ProgramOutputs* outputs, const std::vector<unsigned char>& png,
                            const std::string& json, std::string* error) {
    std::string reason;
    // Checked before any write, so a failed encoding leaves an existing file at the path as it
    // was, even one to be written in place.
    if (png.empty()) {
        *error = "--out \"" + outputs->out + "\": the picture could not be encoded";
        return false;
    }
    if (!write_output_file(&outputs->png_file, png.data(), png.size(), &reason)) {
        *error = cannot_write("--out", outputs->out, reason);
        return false;
    }
    const bool want_json = outputs->json.has_value();
    if (want_json && !write_output_file(&outputs->json_file, json.data(), json.size(), &reason)) {
        *error = cannot_write("--json", *outputs->json, reason);
        return false;
    }
    // Both outputs are written in full before either is renamed, so a failed JSON write leaves a
    // picture that was to be replaced untouched.
    if (!commit_output_file(&outputs->png_file, &reason)) {
        *error = cannot_write("--out", outputs->out, reason);
        return false;
    }
    // The picture is already in place by now: a failure here does not bring the old one back.
    if (want_json && !commit_output_file(&outputs->json_file, &reason)) {
        *error = cannot_write("--json", *outputs->json, reason);
        return false;
    }
    return true;
}
