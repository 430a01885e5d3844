// SPDX-License-Identifier: Apache-2.0
#include "programs/irisfan_caustics_options.h"

#include <CLI/CLI.hpp>

#include "glass/edit_distance.h"
#include "programs/glass_limits.h"

namespace {

// The built-in scenes from `first` on, as a sentence lists them, the last
// after `last_word`.
std::string scene_names(size_t first, const char* last_word) {
    std::string names;
    for (size_t k = first; k < kBuiltInSceneCount; ++k) {
        // The test for the first name comes before the one for the last, so a list of one has
        // neither comma nor word. With prism, brilliant and sphere, first 0 and "and": k = 0 adds
        // no separator, k = 1 adds ", " and k = 2 adds " and ", which gives "prism, brilliant and
        // sphere". From first 1 with "or" it is "brilliant or sphere".
        names += (k == first                    ? ""
                  : k + 1 == kBuiltInSceneCount ? std::string(" ") + last_word + " "
                                                : ", ") +
                 std::string(kBuiltInScenes[k]);
    }
    return names;
}

// Takes the default scene from the head of the array and lists the rest from 1, so that the help
// follows the build's list without an edit here.
std::string description() {
    return "Renders the caustics that glass throws in a 3-D scene: photons from the scene's\n"
           "lights traced through its glass by the irisfan photon shader, loaded by file\n"
           "name as a rendering host loads it, then gathered where they land and seen by\n"
           "the scene's camera. SCENE is a glTF 2.0 file (.gltf or .glb) or a built-in\n"
           "scene: " +
           std::string(kBuiltInScenes[0]) + " (the default), " + scene_names(1, "or") + ".";
}

// At most 10^8 photons a pass: the stored ones must fit a 32-bit process.
constexpr WholeRange kPhotonRange{1, 100000000};
constexpr WholeRange kPassRange{1, 10000};

// Gives the help texts one form: for --threads, "threads to trace on", then the range, then
// "(default one for each core it may use)".
std::string with_default(const std::string& help, const std::string& range,
                         const std::string& default_value) {
    return help + ", " + range + " (default " + default_value + ")";
}

}  // namespace

std::string built_in_scene_hint(const std::string& given) {
    // Only the given name is lowered. The built-in names are compared as they stand, so "Prism" is
    // at distance 0 from "prism".
    const std::string lower = CLI::detail::to_lower(given);
    for (const char* scene : kBuiltInScenes) {
        // The first scene within the bound is suggested, not the nearest, so the order of
        // kBuiltInScenes decides between two that are both close.
        if (edit_distance(lower, scene) <= kMostEditsOfASlip) {
            return std::string(" (did you mean the built-in scene ") + scene + "?)";
        }
    }
    // A slash, a backslash or a dot marks a path, such as "rooms/hall.gltf", where a list of scene
    // names would be no help. The slips are tried first, so a near miss is still suggested.
    if (given.find_first_of("/\\.") != std::string::npos) {
        return "";
    }
    return " (the built-in scenes are " + built_in_scene_list("and") + ")";
}

std::string built_in_scene_list(const char* last_word) {
    return scene_names(0, last_word);
}

// Each option is bound to a field of *options, which must therefore stay in place until
// parse_command_line returns. The struct is reset first, so an option that is not given keeps its
// default even when the caller's struct was used before.
Parsed parse_caustics_options(int argc, const char* const* argv, CausticsOptions* options,
                              std::string* text) {
    *options = CausticsOptions{};
    CLI::App app{description(), "irisfan-caustics"};
    keep_conventions(app);
    // A name without dashes makes this a positional argument; the empty type name keeps CLI11 from
    // printing a type after SCENE in the help.
    app.add_option(
           "SCENE", options->scene,
           "a glTF file, or " + built_in_scene_list("or") + " (default " + kBuiltInScenes[0] + ")")
        ->type_name("");
    app.add_option("--glass", options->glass,
                   "put a catalogue glass (irisfan-glass --list shows them) on every glass "
                   "material, balanced to white (default: each material's own index and "
                   "dispersion)")
        ->type_name("NAME")
        ->check(names_a("glass"));
    // Numbers go through transform, which may rewrite the text before CLI11 converts it, while
    // names go through check, which accepts or refuses the text and leaves it as typed.
    app.add_option("--white", options->white,
                   with_default("mean outgoing energy of white light through each glass",
                                range_text(kWhiteRange), "1"))
        ->type_name("K")
        ->transform(real_in(kWhiteRange));
    app.add_option("--photons", options->photons,
                   with_default("photons the lights send in each pass", range_text(kPhotonRange),
                                std::to_string(kDefaultPhotons)))
        ->type_name("N")
        ->transform(whole_in(kPhotonRange));
    app.add_option("--passes", options->passes,
                   with_default("photon passes, each of new photons gathered over a smaller "
                                "radius, so that a long run converges",
                                range_text(kPassRange), "1"))
        ->type_name("N")
        ->transform(whole_in(kPassRange));
    // A callback and not a bound field, because one text fills two fields and a flag. CLI11 runs
    // the check before the callback, so read_picture_size gets text that picture_size() has
    // passed.
    app.add_option_function<std::string>(
           "--size",
           [options](const std::string& given) {
               read_picture_size(given, &options->width, &options->height);
               // Tells run() to keep this size; while it is false, picture_size_for replaces both
               // numbers by the camera's shape.
               options->size_given = true;
           },
           "the picture's size in pixels, each " + range_text(kSizeRange) +
               " (default: the camera's aspect ratio, " + std::to_string(kDefaultWidth) +
               " wide unless the height would pass " + std::to_string(kSizeRange.most) + "; " +
               std::to_string(kDefaultWidth) + "x" + std::to_string(kDefaultHeight) +
               " for a camera of no aspect ratio). A size of another shape keeps the camera's "
               "vertical field of view")
        ->type_name("WxH")
        ->check(picture_size());
    app.add_option("--camera", options->camera,
                   "the scene's camera to see it by, by its index in the file or its name "
                   "(default: the file's first perspective camera)")
        ->type_name("NAME|INDEX")
        ->check(names_a("camera"));
    app.add_option("--threads", options->threads,
                   with_default("threads to trace on", range_text(kThreadRange),
                                "one for each core it may use"))
        ->type_name("N")
        ->transform(whole_in(kThreadRange));
    app.add_option("--seed", options->seed,
                   with_default("seed of the photons' random streams", range_text(kSeedRange), "1"))
        ->type_name("S")
        ->transform(whole_in(kSeedRange));
    // Both checks must pass. The extension checked here also decides the format: run() encodes EXR
    // or PNG by the same name.
    app.add_option("--out", options->out,
                   "the picture (default caustics.png); a name ending in .exr writes linear, "
                   "scene-referred RGB as half floats, before any exposure or tone curve")
        ->type_name("FILE.png|FILE.exr")
        ->check(names_a("file"))
        ->check(png_or_exr_name());
    // The field is an optional, and run() asks whether it holds a value to decide if the JSON is
    // made at all.
    app.add_option("--json", options->json,
                   "also write what the run did as JSON: the scene, its glass, the photons and "
                   "their outcomes, the time of each phase (default: none)")
        ->type_name("FILE")
        ->check(names_a("file"));
    // The two macros are joined to the text around them by the compiler, so the build must define
    // them as string literals.
    app.add_option("--library", options->library,
                   "the irisfan library to load (default: " IRISFAN_LIBRARY_FILE_NAME
                   " beside this program, else in " IRISFAN_LIBRARY_DIR_FROM_PROGRAM "/ from it)")
        ->type_name("PATH")
        ->check(names_a("file"));
    add_flag_option(app, "--reference", &options->reference,
                    "render the scene a second time with photons of real wavelengths, refracted "
                    "by the host with each glass's own index, and set the two pictures side by "
                    "side");
    add_flag_option(app, "--quiet", &options->quiet, "print nothing but errors");
    // The fields are written during this call; the lines above only describe the options.
    return parse_command_line(app, argc, argv, text);
}
