// irisfan-glass: prints the five irisfan shader parameters for a glass, with
// boosts that keep white light white.
#include <cstdio>
#include <string>

#include "glass/glass_params.h"
#include "programs/irisfan_glass_options.h"
#include "programs/irisfan_glass_output.h"

int main(int argc, char** argv) {
    CommandLine line;
    std::string error;
    GlassChoice choice;
    if (!parse_command_line(argc - 1, argv + 1, &line, &error) ||
        (!line.help && !line.version && !line.list &&
         !choose_glass(line.request, &choice, &error))) {
        std::fprintf(stderr, "irisfan-glass: %s\n", error.c_str());
        return 2;
    }
    const std::string out = line.help      ? kUsage
                            : line.version ? kVersion
                            : line.list    ? format_catalogue()
                                           : format_choice(choice, line.format);
    std::fputs(out.c_str(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
