// SPDX-License-Identifier: Apache-2.0
// The irisfan library as a host sees it: a module loaded by file name and its
// five exports, found by name.
#pragma once

#include <string>

#include "irisfan/irisfan.h"

struct ShaderLibrary {
    void* module = nullptr;
    decltype(&::irisfan) irisfan = nullptr;
    decltype(&::irisfan_init) init = nullptr;
    decltype(&::irisfan_exit) exit = nullptr;
    decltype(&::irisfan_version) version = nullptr;
    decltype(&::miSetModuleHandle) set_module_handle = nullptr;
};

// Loads the library at `path`, a file path relative to the current folder
// whether or not it holds a slash, once check_library_file has found it whole,
// and finds all five exports. On failure returns false with a message that
// names the file and what is wrong or missing.
bool load_shader_library(const char* path, ShaderLibrary* library, std::string* error);
void unload_shader_library(ShaderLibrary* library);
