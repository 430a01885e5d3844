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

CommandResult run_command(const std::string& program, const std::vector<std::string>& arguments);

// A new, empty folder for what a run writes.
std::string make_temporary_folder();

// Removes `folder` and what it holds; returns the names it held.
std::vector<std::string> remove_folder(const std::string& folder);
