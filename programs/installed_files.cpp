// SPDX-License-Identifier: Apache-2.0
#include "programs/installed_files.h"

#include <cstdio>

#include "programs/program_seam.h"

namespace {

// Finds the shader library and the built-in scenes from the program's own folder, and loads the
// library. Both lookups build two candidate paths and hand them to find_installed, which takes the
// first that opens for reading. Messages travel up through *error, and load_program_library puts
// its own words in front of whatever the step below it wrote there.
bool file_exists(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    std::fclose(file);
    return true;
}

// The first of the file's two places that holds it.
bool find_installed(const std::string& beside, const std::string& installed, std::string* path,
                    std::string* error) {
    const std::string places[] = {normal_path(beside), normal_path(installed)};
    for (const std::string& candidate : places) {
        if (file_exists(candidate)) {
            *path = candidate;
            // On success *error keeps whatever it held before; on failure *path is left as it was.
            return true;
        }
    }
    *error = "neither " + places[0] + " nor " + places[1] + " can be opened";
    return false;
}

}  // namespace

bool find_default_library(std::string* path, std::string* error) {
    const std::string folder = program_folder();
    if (!find_installed(folder + "/" IRISFAN_LIBRARY_FILE_NAME,
                        folder + "/" IRISFAN_LIBRARY_DIR_FROM_PROGRAM "/" IRISFAN_LIBRARY_FILE_NAME,
                        path, error)) {
        *error += "; give --library PATH";
        return false;
    }
    return true;
}

bool find_built_in_scene(const std::string& name, std::string* path, std::string* error) {
    const std::string folder = program_folder();
    const std::string file = name + ".gltf";
    return find_installed(folder + "/" IRISFAN_SCENES_DIR "/" + file,
                          folder + "/" IRISFAN_SCENES_DIR_FROM_PROGRAM "/" + file, path, error);
}

bool load_program_library(const std::string& given, ShaderLibrary* library, std::string* path,
                          std::string* error) {
    // Decides both whether to search and which words open a failure message. With `given` empty,
    // *path starts empty and find_default_library fills it, so the load below reads *path and not
    // `given`.
    const bool default_library = given.empty();
    *path = given;
    if (default_library && !find_default_library(path, error)) {
        *error = "the default library: " + *error;
        return false;
    }
    if (!load_shader_library(path->c_str(), library, error)) {
        // The loader's message names the file.
        *error = std::string(default_library ? "the default library: " : "--library: ") + *error;
        return false;
    }
    return true;
}
