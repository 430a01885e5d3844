// SPDX-License-Identifier: Apache-2.0
// irisfan-glass: prints the five irisfan shader parameters for a glass, with
// boosts that keep white light white.
#include <cstdio>
#include <string>

#include "glass/catalogue.h"
#include "glass/glass_params.h"
#include "programs/command_line.h"
#include "programs/irisfan_glass_options.h"
#include "programs/irisfan_glass_output.h"

int main(int argc, char** argv) {
    const char program[] = "irisfan-glass";
    GlassCommandLine line;
    std::string text;
    const Parsed parsed = parse_glass_command_line(argc, argv, &line, &text);
    if (parsed != Parsed::go_on) {
        return finish_command_line(program, parsed, text);
    }
    std::string out;
    if (line.list) {
        out = format_catalogue();
    } else {
        GlassChoice choice;
        std::string error;
        if (!choose_glass(line.request, &choice, &error)) {
            // The indices an Abbe fit gives are refused under the option.
            if (choice.indices_refused && line.request.source == GlassRequest::abbe) {
                error = "--abbe \"" + line.abbe_given + "\": " + error;
            }
            // An unknown name is refused under its argument, as irisfan-prism
            // refuses it under --glass.
            if (line.request.source == GlassRequest::catalogue &&
                find_glass(line.request.name) == nullptr) {
                error =
                    "GLASS \"" + line.request.name + "\": " + error + " (--list shows them all)";
            }
            return report_failure(program, error, kExitBadInput);
        }
        if (!choice.warning.empty()) {
            std::fprintf(stderr, "%s: warning: %s\n", program, choice.warning.c_str());
        }
        out = format_choice(choice, line.format, line.show_fit);
    }
    std::fputs(out.c_str(), stdout);
    return finish_standard_output(program, 0);
}
