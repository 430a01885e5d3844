// SPDX-License-Identifier: Apache-2.0
#include "programs/irisfan_caustics_options.h"

#include "programs/glass_limits.h"

namespace {

const char kDescription[] =
    "Renders the caustics that glass throws in a 3-D scene: photons from the scene's\n"
    "lights traced through its glass by the irisfan photon shader, loaded by file\n"
    "name as a rendering host loads it, then gathered where they land and seen by\n"
    "the scene's camera. SCENE is a glTF 2.0 file (.gltf or .glb) or a built-in\n"
    "scene: prism (the default), brilliant or sphere.";

// At most 10^8 photons a pass: the stored ones must fit a 32-bit process.
constexpr WholeRange kPhotonRange{1, 100000000};
constexpr WholeRange kPassRange{1, 10000};

std::string with_default(const std::string& help, const std::string& range,
                         const std::string& default_value) {
    return help + ", " + range + " (default " + default_value + ")";
}

}  // namespace

Parsed parse_caustics_options(int argc, const char* const* argv, CausticsOptions* options,
                              std::string* text) {
    *options = CausticsOptions{};
    CLI::App app{kDescription, "irisfan-caustics"};
    app.add_option("SCENE", options->scene,
                   "a glTF file, or prism, brilliant or sphere (default prism)")
        ->type_name("");
    add_valued_option(app, "--glass", "NAME",
                      "put a catalogue glass (irisfan-glass --list shows them) on every glass "
                      "material, balanced to white (default: each material's own index and "
                      "dispersion)",
                      [options](const GivenOption& given) { options->glass = given.values[0]; });
    add_valued_option(app, "--white", "K",
                      with_default("mean outgoing energy of white light through each glass",
                                   range_text(kWhiteRange), "1"),
                      [options](const GivenOption& given) {
                          options->white = read_real(given, given.values[0], kWhiteRange);
                      });
    add_valued_option(app, "--photons", "N",
                      with_default("photons the lights send in each pass", range_text(kPhotonRange),
                                   std::to_string(kDefaultPhotons)),
                      [options](const GivenOption& given) {
                          options->photons = read_whole(given, given.values[0], kPhotonRange);
                      });
    add_valued_option(app, "--passes", "N",
                      with_default("photon passes, each of new photons gathered over a "
                                   "smaller radius, so that a long run converges",
                                   range_text(kPassRange), "1"),
                      [options](const GivenOption& given) {
                          options->passes =
                              static_cast<int>(read_whole(given, given.values[0], kPassRange));
                      });
    add_valued_option(app, "--size", "WxH",
                      "the picture's size in pixels, each " + range_text(kSizeRange) +
                          " (default " + std::to_string(kDefaultWidth) + "x" +
                          std::to_string(kDefaultHeight) + ")",
                      [options](const GivenOption& given) {
                          read_picture_size(given, &options->width, &options->height);
                      });
    add_valued_option(app, "--threads", "N",
                      with_default("threads to trace on", range_text(kThreadRange), "one a core"),
                      [options](const GivenOption& given) {
                          options->threads = static_cast<unsigned>(
                              read_whole(given, given.values[0], kThreadRange));
                      });
    add_valued_option(
        app, "--seed", "S",
        with_default("seed of the photons' random streams", range_text(kSeedRange), "1"),
        [options](const GivenOption& given) {
            options->seed = read_whole(given, given.values[0], kSeedRange);
        });
    add_valued_option(app, "--out", "FILE.png", "the picture (default caustics.png)",
                      [options](const GivenOption& given) { options->out = given.values[0]; });
    add_valued_option(app, "--json", "FILE",
                      "also write what the run did as JSON: the scene, its glass, the photons "
                      "and their outcomes, the time of each phase (default: none)",
                      [options](const GivenOption& given) { options->json = given.values[0]; });
    add_valued_option(app, "--library", "PATH",
                      "the irisfan library to load (default: " IRISFAN_LIBRARY_FILE_NAME
                      " beside this program, else in " IRISFAN_LIBRARY_DIR_FROM_PROGRAM
                      "/ from it)",
                      [options](const GivenOption& given) { options->library = given.values[0]; });
    add_flag_option(app, "--reference",
                    "render the scene a second time with photons of real wavelengths, "
                    "refracted by the host with each glass's own index, and set the two "
                    "pictures side by side",
                    &options->reference);
    add_flag_option(app, "--quiet", "print nothing but errors", &options->quiet);
    return parse_command_line(app, argc, argv, text);
}
