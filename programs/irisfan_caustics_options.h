// SPDX-License-Identifier: Apache-2.0
// The command line of irisfan-caustics.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "programs/command_line.h"
#include "programs/scene_run_options.h"

// The built-in scenes, the first the default: the names scenes/CMakeLists.txt
// generates and installs, handed over by the build (built_in_scene_names).
constexpr const char* kBuiltInScenes[] = {IRISFAN_BUILT_IN_SCENES};
constexpr size_t kBuiltInSceneCount = sizeof kBuiltInScenes / sizeof kBuiltInScenes[0];

// The built-in scenes' names as a sentence lists them, the last after
// `last_word`: "prism, brilliant and sphere".
std::string built_in_scene_list(const char* last_word);

// Chosen so that the default render takes a few seconds on two cores.
constexpr uint64_t kDefaultPhotons = 1000000;
constexpr int kDefaultWidth = 960;
constexpr int kDefaultHeight = 540;

struct CausticsOptions {
    std::string scene = kBuiltInScenes[0];  // a built-in scene's name or a glTF file
    // A catalogue glass on every glass material; empty: each material's own.
    std::string glass;
    double white = 1.0;
    uint64_t photons = kDefaultPhotons;  // each pass's
    int passes = 1;
    int width = kDefaultWidth;
    int height = kDefaultHeight;
    bool size_given = false;  // else the camera's shape decides the size
    std::string camera;       // --camera NAME|INDEX; empty: the file's first
    unsigned threads = 0;     // 0: threads_to_run() chooses
    uint64_t seed = 1;
    std::string out = "caustics.png";
    std::optional<std::string> json;  // none unless given; given empty, refused
    std::string library;              // empty: the built library beside the program
    bool reference = false;
    bool quiet = false;
};

// For a scene that cannot be loaded: " (did you mean the built-in scene
// NAME?)" for a name a slip from a built-in one, in any case; " (the
// built-in scenes are " and their list ")" for a bare name, with no folder
// and no extension; else nothing.
std::string built_in_scene_hint(const std::string& given);

// Reads the arguments into `options`. On help, *text is the help; on a
// refusal, the message, which names the option and the value.
Parsed parse_caustics_options(int argc, const char* const* argv, CausticsOptions* options,
                              std::string* text);
