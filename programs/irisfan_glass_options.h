// SPDX-License-Identifier: Apache-2.0
// The command line of irisfan-glass.
#pragma once

#include <string>

#include "glass/glass_params.h"
#include "programs/command_line.h"
#include "programs/irisfan_glass_output.h"

struct GlassCommandLine {
    bool list = false;
    bool show_fit = false;  // --fit: the indices' errors hue by hue
    OutputFormat format = OutputFormat::table;
    GlassRequest request;
    std::string abbe_given;  // --abbe's two values as given, for its refusals
    // --gltf: the scene file whose glass materials each get their parameters.
    std::string gltf_file;
};

// Reads the arguments into `line`. Each value is checked against the glass
// library's limits here; what depends on two values (violet below red, boosts
// that fit a float) is left to choose_glass.
Parsed parse_glass_command_line(int argc, const char* const* argv, GlassCommandLine* line,
                                std::string* text);
