// SPDX-License-Identifier: Apache-2.0
// irisfan-glass: prints the five irisfan shader parameters for a glass, or
// for each glass material of a glTF file, with boosts that keep white light
// white.
#include <cstdio>
#include <string>
#include <vector>

#include "caustics/gltf_loader.h"
#include "glass/glass_params.h"
#include "programs/command_line.h"
#include "programs/irisfan_glass_options.h"
#include "programs/irisfan_glass_output.h"
#include "programs/program_exit.h"
#include "standin/quoted.h"

namespace {

// Each glass material of the file, its glass chosen as the command line asks,
// with the material's own index and dispersion.
bool choose_gltf_materials(const GlassCommandLine& line, std::vector<MaterialGlass>* materials,
                           std::string* error) {
    // The materials alone: the glass needs nothing of the meshes.
    std::vector<Material> file_materials;
    if (!load_gltf_materials(line.gltf_file, &file_materials, error)) {
        return false;
    }
    for (const Material& material : file_materials) {
        if (!material.glass) {
            continue;
        }
        GlassRequest request = line.request;
        request.source = GlassRequest::gltf;
        request.ior = material.ior;
        request.dispersion = material.dispersion;
        MaterialGlass glass{material.name, {}};
        if (!choose_glass(request, &glass.choice, error)) {
            *error = line.gltf_file + ": material " + quoted_input(material.name) + ": " + *error;
            return false;
        }
        materials->push_back(glass);
    }
    if (materials->empty()) {
        *error =
            line.gltf_file + ": no glass material (none has KHR_materials_transmission above 0)";
        return false;
    }
    return true;
}

constexpr const char* kProgram = "irisfan-glass";

int run(int argc, char** argv) {
    const char* const program = kProgram;
    GlassCommandLine line;
    std::string text;
    const Parsed parsed = parse_glass_command_line(argc, argv, &line, &text);
    if (parsed != Parsed::go_on) {
        return finish_command_line(program, parsed, text);
    }
    std::string out;
    if (line.list) {
        out = format_catalogue(line.format);
    } else if (!line.gltf_file.empty()) {
        std::vector<MaterialGlass> materials;
        std::string error;
        // A file refused is a run that failed, as irisfan-caustics has it:
        // the command line was sound.
        if (!choose_gltf_materials(line, &materials, &error)) {
            return report_failure(program, error, kExitFailed);
        }
        out = format_materials(line.gltf_file, materials, line.format, line.show_fit);
    } else {
        GlassChoice choice;
        std::string error;
        const GlassVerdict verdict = choose_glass(line.request, &choice, &error);
        if (!verdict) {
            // Said under the option that gave what was refused: the indices an
            // Abbe fit gives under --abbe, an unknown name under GLASS, as
            // irisfan-prism says it under --glass.
            if (verdict.refused == GlassVerdict::indices &&
                line.request.source == GlassRequest::abbe) {
                error = "--abbe " + quoted_input(line.abbe_given) + ": " + error;
            }
            if (verdict.refused == GlassVerdict::unknown_name) {
                error = "GLASS " + quoted_input(line.request.name) + ": " + error +
                        " (--list shows them all)";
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

}  // namespace

int main(int argc, char** argv) {
    return run_program(kProgram, run, argc, argv);
}
