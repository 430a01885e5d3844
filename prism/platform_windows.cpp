// SPDX-License-Identifier: Apache-2.0
// The prism program's seam on Windows.
#include <windows.h>
// After windows.h, which these need.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "prism/prism_platform.h"

namespace {

// The system's text for a Win32 error, with its number, as one line.
std::string system_message(DWORD error) {
    char text[256] = "";
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, error, 0, text, sizeof text, nullptr);
    std::string message(text, length);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                                message.back() == ' ' || message.back() == '.')) {
        message.pop_back();
    }
    return (message.empty() ? "error" : message) + " (error " + std::to_string(error) + ")";
}

}  // namespace

bool open_pending_file(const std::string& target, PendingFile* file, std::string* reason) {
    file->target = target;
    // A name of this process's own, made new with _O_EXCL: no other program
    // or run writes to it, and a name already taken is passed over.
    const std::string stem = target + ".partial-" + std::to_string(GetCurrentProcessId()) + "-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = stem + std::to_string(attempt);
        // _S_IWRITE, or the finished file would be read-only.
        const int descriptor =
            _open(name.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
        if (descriptor >= 0) {
            file->temporary = name;
            file->descriptor = descriptor;
            return true;
        }
        if (errno != EEXIST) {
            break;
        }
    }
    *reason = std::strerror(errno);
    return false;
}

bool write_pending_file(PendingFile* file, const void* data, size_t size, std::string* reason) {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        // _write takes an unsigned int count; write in pieces well below it.
        const unsigned piece = size < (1u << 30) ? static_cast<unsigned>(size) : (1u << 30);
        const int written = _write(file->descriptor, bytes, piece);
        if (written <= 0) {
            *reason = written < 0 ? std::strerror(errno) : "nothing was written";
            return false;
        }
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    const int closed = _close(file->descriptor);
    file->descriptor = -1;
    if (closed != 0) {
        *reason = std::strerror(errno);
        return false;
    }
    return true;
}

bool commit_pending_file(PendingFile* file, std::string* reason) {
    // rename on Windows refuses an existing target; this replaces it in one
    // step, as rename does on POSIX.
    if (!MoveFileExA(file->temporary.c_str(), file->target.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        *reason = system_message(GetLastError());
        return false;
    }
    file->temporary.clear();
    return true;
}

void discard_pending_file(PendingFile* file) {
    if (file->descriptor >= 0) {
        _close(file->descriptor);
        file->descriptor = -1;
    }
    if (!file->temporary.empty()) {
        _unlink(file->temporary.c_str());
        file->temporary.clear();
    }
}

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
