// Binding of host functions by name, at first use.
//
// Each host function has one stored address. A wrapper (host_functions.h)
// reads it with a single relaxed load and, when it is empty, binds it through
// bind_host_function. No lock is taken anywhere: concurrent first uses may each
// look the same name up and store the same address, which is written whole.
#pragma once

#include <atomic>

enum class HostFunction : unsigned {
    random,
    phen_eval,
    refraction_dir,
    photon_transmission_specular,
    count
};

// Stored addresses, null until bound. Relaxed is enough: the address points at
// host code, not at data published alongside it.
extern std::atomic<void*> g_host_function_address[static_cast<unsigned>(HostFunction::count)];

// The cold path: looks the function up in the module of the stored handle,
// prints the binding's diagnostics, stores the address when found and returns
// it. Returns null, and stores nothing, when the lookup fails.
void* bind_host_function(HostFunction function);

// The hot path once bound: one load and one test.
inline void* bound_host_function(HostFunction function) {
    void* address =
        g_host_function_address[static_cast<unsigned>(function)].load(std::memory_order_relaxed);
    if (__builtin_expect(address != nullptr, 1)) {
        return address;
    }
    return bind_host_function(function);
}
