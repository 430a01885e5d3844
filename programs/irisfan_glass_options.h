// The command line of irisfan-glass.
#pragma once

#include <string>

#include "glass/glass_params.h"
#include "programs/irisfan_glass_output.h"

struct CommandLine {
    bool help = false;
    bool list = false;
    bool version = false;
    OutputFormat format = OutputFormat::table;
    GlassRequest request;
};

extern const char* const kUsage;
extern const char* const kVersion;

// Reads the arguments after the program's name. On a bad or conflicting
// option returns false with a message; the values' ranges are checked later,
// by choose_glass.
bool parse_command_line(int argc, const char* const* argv, CommandLine* line, std::string* error);
