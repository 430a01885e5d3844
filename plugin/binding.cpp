// SPDX-License-Identifier: Apache-2.0
// The resolver of host functions and the loading hook miSetModuleHandle.
#include "plugin/binding.h"

#include <cstddef>
#include <cstdint>

#include "irisfan/irisfan.h"
#include "plugin/binding_seam.h"
#include "plugin/host_calls.h"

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

// Every slot as it is before its function is bound.
void reset_host_functions() {
    g_host_functions.random.store(nullptr, std::memory_order_release);
    g_host_functions.phen_eval.store(&bind_phen_eval, std::memory_order_release);
    g_host_functions.refraction_dir.store(&bind_refraction_dir, std::memory_order_release);
    g_host_functions.photon_transmission_specular.store(&bind_photon_transmission_specular,
                                                        std::memory_order_release);
}

void store_host_function(HostFunction function, void* address) {
    constexpr auto relaxed = std::memory_order_relaxed;
    switch (function) {
        case HostFunction::random:
            g_host_functions.random.store(reinterpret_cast<MiRandom>(address), relaxed);
            break;
        case HostFunction::phen_eval:
            g_host_functions.phen_eval.store(reinterpret_cast<MiPhenEval>(address), relaxed);
            break;
        case HostFunction::refraction_dir:
            g_host_functions.refraction_dir.store(reinterpret_cast<MiRefractionDir>(address),
                                                  relaxed);
            break;
        case HostFunction::photon_transmission_specular:
            g_host_functions.photon_transmission_specular.store(
                reinterpret_cast<MiPhotonTransmissionSpecular>(address), relaxed);
            break;
    }
}

}  // namespace

// A constant initialiser: the slots hold their stubs from the moment the
// library is mapped, and loading it runs no code of its own.
HostFunctionSlots g_host_functions = {
    {nullptr},
    {&bind_phen_eval},
    {&bind_refraction_dir},
    {&bind_photon_transmission_specular},
};

namespace {

// The module handed over by miSetModuleHandle; null until then.
std::atomic<void*> g_module_handle{nullptr};

// The failure line, formatted by hand rather than by the C library's printf
// family: where the toolchain links its own printf into the library (MinGW),
// that would bring floating-point formatting, x87 code included, along.
struct Line {
    char text[160];
    size_t length = 0;

    void append(const char* part) {
        while (*part != '\0' && length < sizeof text) {
            text[length++] = *part++;
        }
    }
    // As %08x: eight hex digits at least, more if the value needs them.
    void append_hex8(uintptr_t value) {
        char digits[2 * sizeof value];
        int count = 0;
        do {
            digits[count++] = "0123456789abcdef"[value & 0xF];
            value >>= 4;
        } while (value != 0);
        for (int pad = count; pad < 8; ++pad) {
            append("0");
        }
        while (count > 0 && length < sizeof text) {
            text[length++] = digits[--count];
        }
    }
    // As %d.
    void append_decimal(int value) {
        // In unsigned arithmetic, so that the most negative int has a magnitude.
        unsigned magnitude =
            value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
        char digits[12];
        int count = 0;
        do {
            digits[count++] = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        if (value < 0) {
            append("-");
        }
        while (count > 0 && length < sizeof text) {
            text[length++] = digits[--count];
        }
    }
};

}  // namespace

void* bind_host_function(HostFunction function) {
    const char* name = host_function_name(function);
    void* handle = g_module_handle.load(std::memory_order_acquire);
    if (handle == nullptr) {
        static const char kNullLine[] = "DYNLOAD: dl_handle null\n";
        platform_write_stderr(kNullLine, sizeof kNullLine - 1);
    }
    int error = 0;
    void* address = platform_find_function(handle, name, &error);
    if (address == nullptr) {
        // The stub stays, so the next use looks the name up again.
        // "dlsym failed on \"%s\" (handle: %08x error: %d)\n"
        Line line;
        line.append("dlsym failed on \"");
        line.append(name);
        line.append("\" (handle: ");
        line.append_hex8(reinterpret_cast<uintptr_t>(handle));
        line.append(" error: ");
        line.append_decimal(error);
        line.append(")\n");
        platform_write_stderr(line.text, line.length);
        return nullptr;
    }
    store_host_function(function, address);
    return address;
}

IRISFAN_EXPORT int IRISFAN_CALL miSetModuleHandle(void* handle) {
    g_module_handle.store(handle, std::memory_order_release);
    reset_host_functions();
    return 0;
}
