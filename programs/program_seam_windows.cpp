// SPDX-License-Identifier: Apache-2.0
// The programs' seam on Windows.
#include <windows.h>
// After windows.h, which it needs.
#include <io.h>

#include <cstdio>
#include <vector>

#include "programs/program_seam.h"

bool stderr_is_terminal() {
    // _isatty is true for any character device, the NUL device among them;
    // only a console has a console mode.
    const int descriptor = _fileno(stderr);
    if (descriptor < 0 || !_isatty(descriptor)) {
        return false;
    }
    DWORD mode = 0;
    return GetConsoleMode(reinterpret_cast<HANDLE>(_get_osfhandle(descriptor)), &mode) != 0;
}

int stderr_columns() {
    // The window's width: lines wrap at the buffer's, which is no narrower,
    // and a line that fits the window also shows whole.
    CONSOLE_SCREEN_BUFFER_INFO console{};
    if (GetConsoleScreenBufferInfo(GetStdHandle(STD_ERROR_HANDLE), &console) == 0) {
        return 0;
    }
    return console.srWindow.Right - console.srWindow.Left + 1;
}

unsigned usable_cores() {
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) == 0) {
        return 0;
    }
    unsigned cores = 0;
    for (; process != 0; process &= process - 1) {
        ++cores;
    }
    return cores;
}

std::string program_folder() {
    // GetModuleFileNameA fills the whole buffer and truncates when the path is
    // longer; grow it until the path fits.
    std::vector<char> path(MAX_PATH);
    for (;;) {
        const DWORD size =
            GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (size == 0) {
            return ".";
        }
        if (size < path.size()) {
            const std::string file(path.data(), size);
            const size_t separator = file.find_last_of("\\/");
            return separator == std::string::npos ? "." : file.substr(0, separator);
        }
        path.resize(path.size() * 2);
    }
}

std::string normal_path(const std::string& path) {
    // Windows's own reading of a path, by its words: separators made
    // backslashes, "." and ".." taken out, made absolute.
    std::vector<char> full(MAX_PATH);
    for (;;) {
        const DWORD size =
            GetFullPathNameA(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (size == 0) {
            return path;
        }
        if (size < full.size()) {
            return std::string(full.data(), size);
        }
        full.resize(size);
    }
}
