// SPDX-License-Identifier: Apache-2.0
// What the scene programs find from their own folder when given no path: the
// plug-in, and the built-in scenes. Each is looked for beside the program, as
// the build tree lays them out, then where the install puts them, so that an
// installed or unpacked tree works from wherever it lies.
#pragma once

#include <string>

#include "standin/shader_library.h"

// The library to load when given no --library. When neither file exists
// returns false with a message that names both.
bool find_default_library(std::string* path, std::string* error);

// Loads the library given by --library, or with `given` empty the default
// one, into *library, and says which in *path. On failure returns false with
// a message that names the option or the default and the file.
bool load_program_library(const std::string& given, ShaderLibrary* library, std::string* path,
                          std::string* error);

// The glTF file of the built-in scene `name`;
// when neither place holds it returns false with a message that names both.
bool find_built_in_scene(const std::string& name, std::string* path, std::string* error);
