// The stand-in host's seam on Windows.
#include <windows.h>

#include <cstdlib>

#include "standin/host_seam.h"

void* standin_open_module(const char* path, std::string* error) {
    HMODULE module = LoadLibraryA(path);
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
    DWORD previous = 0;
    if (!VirtualProtect(pages, size, PAGE_READONLY, &previous)) {
        std::abort();
    }
}

void standin_free_pages(void* pages, size_t) {
    VirtualFree(pages, 0, MEM_RELEASE);
}
