// The resolver of host functions and the loading hook miSetModuleHandle.
#include "binding.h"

#include <cstdint>
#include <cstdio>

#include "platform.h"
#include "shader/irisfan.h"

std::atomic<void*> g_host_function_address[static_cast<unsigned>(HostFunction::count)];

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
        // Nothing is stored, so the next use looks the name up again.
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
    for (auto& address : g_host_function_address) {
        address.store(nullptr, std::memory_order_release);
    }
    return 0;
}
