// SPDX-License-Identifier: Apache-2.0
// The binding's seam on Windows: GetProcAddress, GetLastError and the
// process's standard error handle.
#include <windows.h>

#include "plugin/binding_seam.h"

void* platform_find_function(void* handle, const char* name, int* error) {
    // Without a handle, the main module of the process: the counterpart of the
    // global scope on Linux, where a host that exports its functions from its
    // program is found.
    HMODULE module = handle != nullptr ? static_cast<HMODULE>(handle) : GetModuleHandleA(nullptr);
    FARPROC address = GetProcAddress(module, name);
    if (address == nullptr) {
        // Read at once, before any other call can overwrite it.
        *error = static_cast<int>(GetLastError());
        return nullptr;
    }
    return reinterpret_cast<void*>(address);
}

void platform_write_stderr(const char* text, size_t length) {
    // The handle is fetched for every line, so a host that redirects its
    // standard error (SetStdHandle) gets the lines where it wants them. One
    // write per line, so lines from concurrent threads do not interleave.
    HANDLE stream = GetStdHandle(STD_ERROR_HANDLE);
    if (stream == nullptr || stream == INVALID_HANDLE_VALUE) {
        return;  // No standard error: nowhere to report, the shader goes on.
    }
    while (length > 0) {
        DWORD written = 0;
        if (!WriteFile(stream, text, static_cast<DWORD>(length), &written, nullptr) ||
            written == 0) {
            return;
        }
        text += written;
        length -= written;
    }
}

// The DLL's entry point, in place of the toolchain's start-up code (the
// library links without it). That code would run on every thread the host
// starts and reset its x87 state there, changing the host's floating-point
// environment; the library does no work of its own when it is loaded.
extern "C" BOOL WINAPI irisfan_dll_entry(HINSTANCE, DWORD, LPVOID) {
    return TRUE;
}
