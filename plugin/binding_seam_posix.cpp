// SPDX-License-Identifier: Apache-2.0
// The binding's seam on Linux: dlsym and file descriptor 2.
#include <dlfcn.h>
#include <unistd.h>

#include "plugin/binding_seam.h"

// The version of dlsym that every glibc has had since 2.0: 2.34 moved it from
// libdl.so.2 into libc.so.6 under a new version, which older systems lack. The
// plug-in names libdl.so.2 (cmake/irisfan_plugin.cmake), where those systems
// have it.
__asm__(".symver dlsym, dlsym@GLIBC_2.0");

// POSIX gives dlsym no error code (dlerror returns only text), so a failed
// lookup reports this fixed number.
constexpr int kNoSystemErrorCode = -1;

void* platform_find_function(void* handle, const char* name, int* error) {
    void* address = dlsym(handle != nullptr ? handle : RTLD_DEFAULT, name);
    if (address == nullptr) {
        *error = kNoSystemErrorCode;
    }
    return address;
}

void platform_write_stderr(const char* text, size_t length) {
    // One write per line, so lines from concurrent threads do not interleave.
    while (length > 0) {
        ssize_t written = write(STDERR_FILENO, text, length);
        if (written <= 0) {
            return;  // Nowhere to report a failed diagnostic; the shader goes on.
        }
        text += written;
        length -= static_cast<size_t>(written);
    }
}
