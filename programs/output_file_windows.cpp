// SPDX-License-Identifier: Apache-2.0
// The output core's seam on Windows.
#include <windows.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "programs/output_file_seam.h"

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

bool fail(std::string* reason, DWORD error = GetLastError()) {
    *reason = system_message(error);
    return false;
}

HANDLE native(FileHandle handle) {
    return reinterpret_cast<HANDLE>(handle);
}

// How the program's files are shared while it has them open: with
// FILE_SHARE_DELETE, so that the console handler, on a thread of its own, can
// remove a temporary file that the main thread is still writing.
constexpr DWORD kSharing = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

void delete_path(const char* path) {
    DeleteFileA(path);
}

// Run on a thread of its own when the console ends the run (Ctrl+C,
// Ctrl+Break, the window closed).
BOOL WINAPI remove_temporaries(DWORD) {
    remove_recorded_temporaries(delete_path);
    return FALSE;  // the default handler then ends the program as it would have
}

std::string folder_of(const std::string& path) {
    const size_t separator = path.find_last_of("\\/");
    if (separator == std::string::npos) {
        return ".";
    }
    return path.substr(0, separator == 0 || path[separator - 1] == ':' ? separator + 1 : separator);
}

std::string lower(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

OutputIdentity identity_of(const BY_HANDLE_FILE_INFORMATION& info, const std::string& new_name) {
    return {info.dwVolumeSerialNumber,
            static_cast<uint64_t>(info.nFileIndexHigh) << 32 | info.nFileIndexLow, new_name};
}

// A new name: its folder's identity, and the name in it, as the file system
// compares names (without regard to case). A folder that cannot be opened
// leaves the full path to tell names apart.
OutputIdentity identify_new_name(const std::string& path) {
    const std::string name = lower(path.substr(path.find_last_of("\\/") + 1));
    const HANDLE folder = CreateFileA(folder_of(path).c_str(), 0, kSharing, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    BY_HANDLE_FILE_INFORMATION info{};
    OutputIdentity identity;
    if (folder != INVALID_HANDLE_VALUE && GetFileInformationByHandle(folder, &info)) {
        identity = identity_of(info, name);
    } else {
        char full[MAX_PATH + 8] = "";
        GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
        identity.new_name = lower(full);
    }
    if (folder != INVALID_HANDLE_VALUE) {
        CloseHandle(folder);
    }
    return identity;
}

}  // namespace

bool inspect_output_path(const std::string& target, PathFacts* facts, std::string* reason) {
    *facts = PathFacts{};
    facts->path = target;
    // What is there, links followed: nothing, a device or pipe, a folder, or
    // a file.
    const HANDLE existing = CreateFileA(target.c_str(), 0, kSharing, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (existing == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND) {
            return fail(reason, error);
        }
        facts->kind = PathKind::nothing;
        facts->identity = identify_new_name(target);
        return true;
    }
    const DWORD type = GetFileType(existing);
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = type == FILE_TYPE_DISK && GetFileInformationByHandle(existing, &info);
    const DWORD error = GetLastError();
    char final_path[MAX_PATH + 8] = "";
    const DWORD final_size =
        known ? GetFinalPathNameByHandleA(existing, final_path, sizeof final_path, 0) : 0;
    CloseHandle(existing);
    if (type != FILE_TYPE_DISK) {
        facts->kind = PathKind::stream;
        facts->identity.new_name = "device " + lower(target);
        facts->identity.character_device = type == FILE_TYPE_CHAR;
        return true;
    }
    if (!known) {
        return fail(reason, error);
    }
    facts->identity = identity_of(info, "");
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        facts->kind = PathKind::folder;
        return true;
    }
    facts->kind = PathKind::file;
    facts->other_links = info.nNumberOfLinks > 1;
    // A link's target is replaced in its own folder, so that the link stays.
    if (final_size > 0 && final_size < sizeof final_path) {
        facts->path = final_path;
    }
    return true;
}

bool open_standard_output(FileHandle* handle, OutputIdentity* identity, std::string* reason) {
    // What the program printed there before goes first.
    std::fflush(stdout);
    const HANDLE process = GetCurrentProcess();
    HANDLE own = INVALID_HANDLE_VALUE;
    if (!DuplicateHandle(process, GetStdHandle(STD_OUTPUT_HANDLE), process, &own, 0, FALSE,
                         DUPLICATE_SAME_ACCESS)) {
        return fail(reason);
    }
    *handle = reinterpret_cast<FileHandle>(own);
    *identity = OutputIdentity{};
    identity->new_name = "-";  // standard output, by either spelling
    return true;
}

bool open_existing(const std::string& path, FileHandle* handle, std::string* reason) {
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, kSharing, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return fail(reason);
    }
    *handle = reinterpret_cast<FileHandle>(file);
    return true;
}

// The temporary file is `folder`\.irisfan-PID-N, a name of this process's own
// made new: short, so any target name the file system takes works. Windows
// keeps a file's attributes apart from it: replace_file carries them over.
bool make_temporary_beside(const std::string& path, bool, FileHandle* handle,
                           std::string* temporary, std::string* reason) {
    static bool handler_set = false;
    if (!handler_set) {
        handler_set = SetConsoleCtrlHandler(remove_temporaries, TRUE) != 0;
    }
    if (!temporary_record_has_room()) {
        return fail(reason, ERROR_TOO_MANY_OPEN_FILES);
    }
    const std::string stem =
        folder_of(path) + "\\.irisfan-" + std::to_string(GetCurrentProcessId()) + "-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = stem + std::to_string(attempt);
        if (name.size() >= kTemporaryPathMax) {
            return fail(reason, ERROR_FILENAME_EXCED_RANGE);
        }
        const HANDLE file = CreateFileA(name.c_str(), GENERIC_WRITE, kSharing, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            record_temporary(name);
            *handle = reinterpret_cast<FileHandle>(file);
            *temporary = name;
            return true;
        }
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS) {
            return fail(reason, error);
        }
    }
    return fail(reason, ERROR_FILE_EXISTS);
}

size_t write_some(FileHandle handle, const char* bytes, size_t size, std::string* reason) {
    // WriteFile takes a 32-bit count; write in pieces well below it.
    const DWORD piece = size < (1u << 30) ? static_cast<DWORD>(size) : (1u << 30);
    DWORD written = 0;
    if (!WriteFile(native(handle), bytes, piece, &written, nullptr)) {
        fail(reason);
        return 0;
    }
    if (written == 0) {
        *reason = "nothing was written";
    }
    return written;
}

bool reserve_room(FileHandle, size_t, std::string*) {
    return true;
}

bool seek_to_start(FileHandle handle, std::string* reason) {
    LARGE_INTEGER start{};
    return SetFilePointerEx(native(handle), start, nullptr, FILE_BEGIN) || fail(reason);
}

bool cut_at(FileHandle handle, size_t size, std::string* reason) {
    LARGE_INTEGER end{};
    end.QuadPart = static_cast<LONGLONG>(size);
    return (SetFilePointerEx(native(handle), end, nullptr, FILE_BEGIN) &&
            SetEndOfFile(native(handle))) ||
           fail(reason);
}

bool flush_to_disk(FileHandle handle, std::string* reason) {
    return FlushFileBuffers(native(handle)) || fail(reason);
}

bool close_file(FileHandle handle, std::string* reason) {
    return CloseHandle(native(handle)) || fail(reason);
}

bool replace_file(const std::string& temporary, const std::string& path, std::string* reason) {
    // MoveFileEx replaces an existing file in one step, as rename does on
    // POSIX. A read-only file is refused, not replaced.
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (!MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        return fail(reason);
    }
    // The replaced file's attributes (hidden, say) are the new one's.
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        SetFileAttributesA(path.c_str(), attributes);
    }
    return true;
}

void remove_file(const std::string& path) {
    DeleteFileA(path.c_str());
}

void clear_stream_failure() {
    SetLastError(0);
    errno = 0;
}

std::string stream_failure_reason() {
    // The C runtime's errno says little of some failures (a pipe with no
    // reader is EINVAL, "Invalid argument"): the system's own error first.
    const DWORD error = GetLastError();
    if (error != 0) {
        return system_message(error);
    }
    return errno != 0 ? std::strerror(errno) : "";
}
