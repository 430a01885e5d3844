// SPDX-License-Identifier: Apache-2.0
// The prism program's seam on Windows.
#include <windows.h>
// After windows.h, which these need.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cctype>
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

// --- Temporary files removed when the console ends the run (Ctrl+C,
// Ctrl+Break, the window closed).

// A slot is filled once and never reused, so the handler's thread reads a
// path that nothing is rewriting.
struct TemporarySlot {
    volatile LONG live;
    char path[MAX_PATH + 32];
};
constexpr int kTemporarySlots = 16;
TemporarySlot g_temporaries[kTemporarySlots];
LONG g_slots_used = 0;

BOOL WINAPI remove_temporaries(DWORD) {
    for (TemporarySlot& slot : g_temporaries) {
        if (InterlockedCompareExchange(&slot.live, 0, 0) != 0) {
            DeleteFileA(slot.path);
        }
    }
    return FALSE;  // the default handler then ends the program as it would have
}

// Makes the temporary file `folder`\.irisfan-PID-N, a name of this process's own
// made new with _O_EXCL: short, so any target name the file system takes works.
int make_temporary(const std::string& folder, std::string* temporary) {
    static bool handler_set = false;
    if (!handler_set) {
        handler_set = SetConsoleCtrlHandler(remove_temporaries, TRUE) != 0;
    }
    const LONG slot = g_slots_used;
    if (slot >= kTemporarySlots) {
        errno = EMFILE;
        return -1;
    }
    const std::string stem = folder + "\\.irisfan-" + std::to_string(GetCurrentProcessId()) + "-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = stem + std::to_string(attempt);
        if (name.size() >= sizeof g_temporaries[slot].path) {
            errno = ENAMETOOLONG;
            return -1;
        }
        // _S_IWRITE, or the finished file would be read-only.
        const int descriptor =
            _open(name.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
        if (descriptor >= 0) {
            std::memcpy(g_temporaries[slot].path, name.c_str(), name.size() + 1);
            InterlockedExchange(&g_temporaries[slot].live, 1);
            g_slots_used = slot + 1;
            *temporary = name;
            return descriptor;
        }
        if (errno != EEXIST) {
            return -1;
        }
    }
    return -1;
}

void forget_temporary(const std::string& temporary) {
    for (TemporarySlot& slot : g_temporaries) {
        if (InterlockedCompareExchange(&slot.live, 0, 0) != 0 && temporary == slot.path) {
            InterlockedExchange(&slot.live, 0);
        }
    }
}

// --- Where an output goes.

std::string folder_of(const std::string& path) {
    const size_t separator = path.find_last_of("\\/");
    if (separator == std::string::npos) {
        return ".";
    }
    return path.substr(0, separator == 0 || path[separator - 1] == ':' ? separator + 1 : separator);
}

bool fail_errno(std::string* reason) {
    *reason = std::strerror(errno);
    return false;
}

bool open_straight(const std::string& path, PendingFile* file, std::string* reason) {
    file->way = PendingWay::straight;
    file->descriptor = _open(path.c_str(), _O_WRONLY | _O_BINARY);
    return file->descriptor >= 0 || fail_errno(reason);
}

bool open_in_place(PendingFile* file, std::string* reason) {
    file->way = PendingWay::in_place;
    file->descriptor = _open(file->path.c_str(), _O_WRONLY | _O_BINARY);
    return file->descriptor >= 0 || fail_errno(reason);
}

bool write_all(int descriptor, const char* bytes, size_t size, std::string* reason) {
    while (size > 0) {
        // _write takes an unsigned int count; write in pieces well below it.
        const unsigned piece = size < (1u << 30) ? static_cast<unsigned>(size) : (1u << 30);
        const int written = _write(descriptor, bytes, piece);
        if (written <= 0) {
            *reason = written < 0 ? std::strerror(errno) : "nothing was written";
            return false;
        }
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

std::string lower(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

void set_identity(PendingFile* file, const BY_HANDLE_FILE_INFORMATION& info,
                  const std::string& new_name) {
    file->device = info.dwVolumeSerialNumber;
    file->inode = static_cast<uint64_t>(info.nFileIndexHigh) << 32 | info.nFileIndexLow;
    file->new_name = new_name;
}

// A new name: its folder's identity, and the name in it, as the file system
// compares names (without regard to case). A folder that cannot be opened
// leaves the full path to tell names apart.
void identify_new_name(PendingFile* file) {
    const std::string folder = folder_of(file->path);
    const std::string name = lower(file->path.substr(file->path.find_last_of("\\/") + 1));
    const HANDLE handle =
        CreateFileA(folder.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    BY_HANDLE_FILE_INFORMATION info{};
    if (handle != INVALID_HANDLE_VALUE && GetFileInformationByHandle(handle, &info)) {
        set_identity(file, info, name);
    } else {
        char full[MAX_PATH + 8] = "";
        GetFullPathNameA(file->path.c_str(), sizeof full, full, nullptr);
        file->new_name = lower(full);
    }
    if (handle != INVALID_HANDLE_VALUE) {
        CloseHandle(handle);
    }
}

}  // namespace

bool open_pending_file(const std::string& target, PendingFile* file, std::string* reason) {
    *file = PendingFile{};
    file->target = target;
    file->path = target;
    if (target == "-") {
        file->way = PendingWay::straight;
        file->to_standard_output = true;
        std::fflush(stdout);
        file->descriptor = _dup(_fileno(stdout));
        if (file->descriptor < 0) {
            return fail_errno(reason);
        }
        _setmode(file->descriptor, _O_BINARY);
        file->new_name = "-";  // standard output, by either spelling
        return true;
    }
    // What is there, links followed: nothing, a device or pipe, a folder, or
    // a file.
    const HANDLE existing =
        CreateFileA(target.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (existing == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND) {
            *reason = system_message(error);
            return false;
        }
        identify_new_name(file);
        const int descriptor = make_temporary(folder_of(target), &file->temporary);
        file->descriptor = descriptor;
        return descriptor >= 0 || fail_errno(reason);
    }
    const DWORD type = GetFileType(existing);
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = type == FILE_TYPE_DISK && GetFileInformationByHandle(existing, &info);
    char final_path[MAX_PATH + 8] = "";
    const DWORD final_size =
        known ? GetFinalPathNameByHandleA(existing, final_path, sizeof final_path, 0) : 0;
    CloseHandle(existing);
    if (type != FILE_TYPE_DISK) {
        file->new_name = "device " + lower(target);
        return open_straight(target, file, reason);
    }
    if (!known) {
        *reason = system_message(GetLastError());
        return false;
    }
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        *reason = std::strerror(EISDIR);
        return false;
    }
    set_identity(file, info, "");
    // A link's target is replaced in its own folder, so that the link stays.
    if (final_size > 0 && final_size < sizeof final_path) {
        file->path = final_path;
    }
    if (info.nNumberOfLinks > 1) {
        return open_in_place(file, reason);
    }
    file->descriptor = make_temporary(folder_of(file->path), &file->temporary);
    return file->descriptor >= 0 || open_in_place(file, reason);
}

bool write_pending_file(PendingFile* file, const void* data, size_t size, std::string* reason) {
    const char* bytes = static_cast<const char*>(data);
    bool written = true;
    if (file->way == PendingWay::in_place) {
        // Over the old content from its start, then cut to the new length.
        written = _lseeki64(file->descriptor, 0, SEEK_SET) == 0 || fail_errno(reason);
        written =
            written && write_all(file->descriptor, bytes, size, reason) &&
            (_chsize_s(file->descriptor, static_cast<__int64>(size)) == 0 || fail_errno(reason));
    } else {
        written = write_all(file->descriptor, bytes, size, reason);
    }
    const int closed = _close(file->descriptor);
    file->descriptor = -1;
    if (!written) {
        return false;
    }
    return closed == 0 || fail_errno(reason);
}

bool commit_pending_file(PendingFile* file, std::string* reason) {
    if (file->temporary.empty()) {
        return true;
    }
    // rename on Windows refuses an existing target; this replaces it in one
    // step, as rename does on POSIX. A read-only file is refused, not replaced.
    const DWORD attributes = GetFileAttributesA(file->path.c_str());
    if (!MoveFileExA(file->temporary.c_str(), file->path.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        *reason = system_message(GetLastError());
        return false;
    }
    forget_temporary(file->temporary);
    file->temporary.clear();
    // The replaced file's attributes (hidden, say) are the new one's.
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        SetFileAttributesA(file->path.c_str(), attributes);
    }
    return true;
}

void discard_pending_file(PendingFile* file) {
    if (file->descriptor >= 0) {
        _close(file->descriptor);
        file->descriptor = -1;
    }
    if (!file->temporary.empty()) {
        _unlink(file->temporary.c_str());
        forget_temporary(file->temporary);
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
