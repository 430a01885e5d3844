// SPDX-License-Identifier: Apache-2.0
// Runs a built program with arguments, as a user's shell would, and collects
// what it printed and how it ended.
#pragma once

#include <string>
#include <vector>

struct CommandResult {
    int exit_code = -1;  // -1 when it did not exit normally
    std::string out;
    std::string err;
};

// Where the program's standard output goes: a file whose text is collected,
// or a pipe that nobody reads (closed, with SIGPIPE ignored, so that each
// write fails with "Broken pipe").
enum class StandardOutput { collected, unread_pipe };

CommandResult run_command(const std::string& program, const std::vector<std::string>& arguments,
                          StandardOutput out = StandardOutput::collected);

// A new, empty folder for what a run writes.
std::string make_temporary_folder();

// Removes `folder` and what it holds; returns the names it held.
std::vector<std::string> remove_folder(const std::string& folder);

// The bytes of a file; empty when it cannot be read.
std::string read_file(const std::string& path);
