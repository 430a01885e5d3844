// SPDX-License-Identifier: Apache-2.0
// The stand-in host's seam on Windows.
#include <windows.h>

#include <cstdlib>
#include <vector>

#include "standin/host_seam.h"

// Wraps the Win32 loader and virtual memory calls as plain pointers. Opening a module returns null
// with an error number in the message, while a failed page request or protection change aborts the
// process.
void* standin_open_module(const char* path, std::string* error) {
    // LoadLibrary searches the program's folder and the system's path for a
    // relative name; a full path is loaded from where it says.
    std::vector<char> full(MAX_PATH);
    DWORD size = GetFullPathNameA(path, static_cast<DWORD>(full.size()), full.data(), nullptr);
    // A size that does not fit counts the closing null, one that fits leaves it out. A full path
    // of 300 characters first gives 301, the buffer grows to 301, and the second call gives 300.
    if (size >= full.size()) {
        full.resize(size);
        size = GetFullPathNameA(path, static_cast<DWORD>(full.size()), full.data(), nullptr);
    }
    if (size == 0 || size >= full.size()) {
        if (error != nullptr) {
            *error = "GetFullPathName failed with error " + std::to_string(GetLastError());
        }
        return nullptr;
    }
    HMODULE module = LoadLibraryA(full.data());
    if (module == nullptr && error != nullptr) {
        *error = "LoadLibrary failed with error " + std::to_string(GetLastError());
    }
    return module;
}

void standin_close_module(void* module) {
    FreeLibrary(static_cast<HMODULE>(module));
}

void* standin_find_symbol(void* module, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module), name));
}

void* standin_self_module() {
    return GetModuleHandleA(nullptr);
}

void* standin_allocate_pages(size_t size) {
    void* pages = VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (pages == nullptr) {
        std::abort();
    }
    return pages;
}

void standin_protect_read_only(void* pages, size_t size) {
    // VirtualProtect fails without a place to store the old protection, so this is passed though
    // not read.
    DWORD previous = 0;
    if (!VirtualProtect(pages, size, PAGE_READONLY, &previous)) {
        std::abort();
    }
}

void standin_free_pages(void* pages, size_t) {
    // MEM_RELEASE frees the whole reservation and requires a size of 0.
    VirtualFree(pages, 0, MEM_RELEASE);
}
