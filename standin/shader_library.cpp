// SPDX-License-Identifier: Apache-2.0
#include "standin/shader_library.h"

#include "standin/host_seam.h"
#include "standin/library_format.h"

namespace {

// Loads a shader library all or nothing: the struct ends up with the module and all its exports,
// or with nulls. The file is checked before the system's loader touches it, then each export is
// looked up by name. The function pointers hold only while the module stays loaded, so unloading
// clears them together with the handle.
template <typename Function>
bool find_export(ShaderLibrary* library, const char* name, Function* function, std::string* error) {
    *function = reinterpret_cast<Function>(standin_find_symbol(library->module, name));
    if (*function == nullptr && error != nullptr) {
        *error = std::string("the library has no export \"") + name + "\"";
    }
    return *function != nullptr;
}

}  // namespace

// The struct is reset without closing a module it may hold, so unload it before using it again.
bool load_shader_library(const char* path, ShaderLibrary* library, std::string* error) {
    *library = ShaderLibrary{};
    std::string reason;
    if (!check_library_file(path, &reason)) {
        if (error != nullptr) {
            *error = std::string("cannot load ") + path + ": " + reason;
        }
        return false;
    }
    library->module = standin_open_module(path, &reason);
    if (library->module == nullptr) {
        if (error != nullptr) {
            *error = std::string("cannot load ") + path + ": " + reason;
        }
        return false;
    }
    // The chain stops at the first missing export, so the message names that one.
    if (find_export(library, "irisfan", &library->irisfan, error) &&
        find_export(library, "irisfan_init", &library->init, error) &&
        find_export(library, "irisfan_exit", &library->exit, error) &&
        find_export(library, "irisfan_version", &library->version, error) &&
        find_export(library, "miSetModuleHandle", &library->set_module_handle, error)) {
        return true;
    }
    if (error != nullptr) {
        *error = std::string(path) + ": " + *error;
    }
    unload_shader_library(library);
    return false;
}

// Clearing the handle makes a second call do nothing.
void unload_shader_library(ShaderLibrary* library) {
    if (library->module != nullptr) {
        standin_close_module(library->module);
    }
    *library = ShaderLibrary{};
}
