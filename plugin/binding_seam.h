// SPDX-License-Identifier: Apache-2.0
// The binding's one seam to the operating system; one source file per
// platform implements it.
#pragma once

#include <cstddef>

// Looks up an exported function by name in the module `handle`. A null handle
// means the process's own scope: the global scope on Linux, the main module on
// Windows. Returns null on failure and sets `error` to the system's code for it.
void* platform_find_function(void* handle, const char* name, int* error);

// Writes `length` bytes to the process's standard error stream, unbuffered.
void platform_write_stderr(const char* text, size_t length);
