// SPDX-License-Identifier: Apache-2.0
// Binding of host functions by name, at first use.
//
// Each host function has one stored address. Until the function is bound it
// is the address of a stub in this library that binds it and forwards the
// call (binding.cpp), so a call once bound costs one relaxed load and nothing
// else; only mi_random's is null until bound, and tested by its wrapper. No
// call ever goes through an empty address. No lock is taken anywhere:
// concurrent first uses may each look the same name up and store the same
// address, which is written whole.
#pragma once

#include "irisfan/host_functions.h"

// The cold path, run by a stub or by host_random: looks the function up in
// the module of the stored handle, prints the binding's diagnostics, stores
// the address when found and returns it. Returns null, and leaves the stub
// (or null) in place, when the lookup fails.
void* bind_host_function(HostFunction function);
