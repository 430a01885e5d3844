// The resolver of host functions and the loading hook miSetModuleHandle.
#include "binding.h"

#include <cstdint>
#include <cstdio>

#include "host_functions.h"
#include "platform.h"
#include "shader/irisfan.h"

namespace {

// The stubs that stand in the stored addresses until each host function is
// bound: each binds its function and forwards the call, or gives the neutral
// result when the lookup fails.
const void* IRISFAN_CALL bind_phen_eval(const RenderState* state, const void* parameter) {
    void* fn = bind_host_function(HostFunction::phen_eval);
    return fn ? reinterpret_cast<MiPhenEval>(fn)(state, parameter) : nullptr;
}

HostBoolean IRISFAN_CALL bind_refraction_dir(Vector* direction, const RenderState* state,
                                             float ior_in, float ior_out) {
    void* fn = bind_host_function(HostFunction::refraction_dir);
    return fn ? reinterpret_cast<MiRefractionDir>(fn)(direction, state, ior_in, ior_out) : 0;
}

HostBoolean IRISFAN_CALL bind_photon_transmission_specular(const Color* energy,
                                                           const RenderState* state,
                                                           const Vector* direction) {
    void* fn = bind_host_function(HostFunction::photon_transmission_specular);
    return fn ? reinterpret_cast<MiPhotonTransmissionSpecular>(fn)(energy, state, direction) : 0;
}

// In HostFunction order. mi_random has no stub: its double comes back on the
// x87 stack, which the library keeps off, so its wrapper gives the neutral
// 0.0 itself, and its slot is null until bound.
void* const kUnboundHostFunction[] = {
    nullptr,
    reinterpret_cast<void*>(&bind_phen_eval),
    reinterpret_cast<void*>(&bind_refraction_dir),
    reinterpret_cast<void*>(&bind_photon_transmission_specular),
};
static_assert(sizeof(kUnboundHostFunction) / sizeof(kUnboundHostFunction[0]) ==
              static_cast<unsigned>(HostFunction::count));

}  // namespace

// Initialised by the loader's relocations alone: loading the library runs no
// code of its own.
std::atomic<void*> g_host_function_address[] = {
    {nullptr},
    {reinterpret_cast<void*>(&bind_phen_eval)},
    {reinterpret_cast<void*>(&bind_refraction_dir)},
    {reinterpret_cast<void*>(&bind_photon_transmission_specular)},
};

namespace {

// The module handed over by miSetModuleHandle; null until then.
std::atomic<void*> g_module_handle{nullptr};

constexpr const char* kHostFunctionName[] = {
    "mi_random",
    "mi_phen_eval",
    "mi_refraction_dir",
    "mi_photon_transmission_specular",
};
static_assert(sizeof(kHostFunctionName) / sizeof(kHostFunctionName[0]) ==
              static_cast<unsigned>(HostFunction::count));

void write_line(const char* line, int length) {
    if (length > 0) {
        platform_write_stderr(line, static_cast<size_t>(length));
    }
}

}  // namespace

void* bind_host_function(HostFunction function) {
    const char* name = kHostFunctionName[static_cast<unsigned>(function)];
    void* handle = g_module_handle.load(std::memory_order_acquire);
    if (handle == nullptr) {
        static const char kNullLine[] = "DYNLOAD: dl_handle null\n";
        write_line(kNullLine, sizeof(kNullLine) - 1);
    }
    int error = 0;
    void* address = platform_find_function(handle, name, &error);
    if (address == nullptr) {
        // The stub stays, so the next use looks the name up again.
        char line[160];
        int length =
            std::snprintf(line, sizeof line, "dlsym failed on \"%s\" (handle: %08x error: %d)\n",
                          name, static_cast<unsigned>(reinterpret_cast<uintptr_t>(handle)), error);
        write_line(line, length < static_cast<int>(sizeof line) ? length : sizeof line - 1);
        return nullptr;
    }
    g_host_function_address[static_cast<unsigned>(function)].store(address,
                                                                   std::memory_order_relaxed);
    return address;
}

IRISFAN_EXPORT int IRISFAN_CALL miSetModuleHandle(void* handle) {
    g_module_handle.store(handle, std::memory_order_release);
    for (unsigned i = 0; i < static_cast<unsigned>(HostFunction::count); ++i) {
        g_host_function_address[i].store(kUnboundHostFunction[i], std::memory_order_release);
    }
    return 0;
}
