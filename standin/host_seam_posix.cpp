// SPDX-License-Identifier: Apache-2.0
// The stand-in host's seam on Linux.
#include <dlfcn.h>
#include <sys/mman.h>

#include <cstdlib>
#include <cstring>

#include "standin/host_seam.h"

// Wraps the dynamic loader and anonymous memory mappings as plain pointers. A module that fails to
// open comes back as null with a reason, while a failed page request or protection change aborts
// the process, so page callers have no error to check.
void* standin_open_module(const char* path, std::string* error) {
    // dlopen searches the library path for a name without a slash.
    const std::string file = std::strchr(path, '/') == nullptr ? std::string("./") + path : path;
    void* module = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr && error != nullptr) {
        // dlerror clears the pending error as it returns it, so it is called once and the result
        // kept.
        const char* reason = dlerror();
        *error = reason != nullptr ? reason : "unknown dlopen failure";
    }
    return module;
}

void standin_close_module(void* module) {
    dlclose(module);
}

void* standin_find_symbol(void* module, const char* name) {
    return dlsym(module, name);
}

void* standin_self_module() {
    return dlopen(nullptr, RTLD_NOW);
}

void* standin_allocate_pages(size_t size) {
    void* pages = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED) {
        std::abort();
    }
    return pages;
}

void standin_protect_read_only(void* pages, size_t size) {
    if (mprotect(pages, size, PROT_READ) != 0) {
        std::abort();
    }
}

void standin_free_pages(void* pages, size_t size) {
    munmap(pages, size);
}
