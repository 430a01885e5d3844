// SPDX-License-Identifier: Apache-2.0
// The binding's seam on Linux: dlsym and file descriptor 2.
#include <dlfcn.h>
#include <unistd.h>

#include "plugin/binding_seam.h"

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
