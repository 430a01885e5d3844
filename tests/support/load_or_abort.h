// SPDX-License-Identifier: Apache-2.0
// A test program's plug-in, loaded by file name as a host loads it: a library
// that will not load fails the test and ends the program, since no test of it
// can run.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "standin/shader_library.h"

inline ShaderLibrary load_or_abort(const char* path) {
    ShaderLibrary loaded;
    std::string error;
    if (!load_shader_library(path, &loaded, &error)) {
        ADD_FAILURE() << error;
        std::abort();
    }
    return loaded;
}
