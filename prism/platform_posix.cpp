// The prism program's seam on Linux.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "prism/prism_platform.h"

bool open_pending_file(const std::string& target, PendingFile* file, std::string* reason) {
    file->target = target;
    std::vector<char> name(target.begin(), target.end());
    const char suffix[] = ".partial-XXXXXX";
    name.insert(name.end(), suffix, suffix + sizeof suffix);
    const int descriptor = mkstemp(name.data());
    if (descriptor < 0) {
        *reason = std::strerror(errno);
        return false;
    }
    // mkstemp makes the file private; the finished file gets the usual mode.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(descriptor, 0666 & ~mask);
    file->temporary = name.data();
    file->descriptor = descriptor;
    return true;
}

bool write_pending_file(PendingFile* file, const void* data, size_t size, std::string* reason) {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = write(file->descriptor, bytes, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            *reason = std::strerror(errno);
            return false;
        }
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    const int closed = close(file->descriptor);
    file->descriptor = -1;
    if (closed != 0) {
        *reason = std::strerror(errno);
        return false;
    }
    return true;
}

bool commit_pending_file(PendingFile* file, std::string* reason) {
    if (std::rename(file->temporary.c_str(), file->target.c_str()) != 0) {
        *reason = std::strerror(errno);
        return false;
    }
    file->temporary.clear();
    return true;
}

void discard_pending_file(PendingFile* file) {
    if (file->descriptor >= 0) {
        close(file->descriptor);
        file->descriptor = -1;
    }
    if (!file->temporary.empty()) {
        unlink(file->temporary.c_str());
        file->temporary.clear();
    }
}

bool stderr_is_terminal() {
    return isatty(STDERR_FILENO) == 1;
}

std::string program_folder() {
    std::vector<char> path(4096);
    const ssize_t size = readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (size <= 0) {
        return ".";
    }
    std::string folder(path.data(), static_cast<size_t>(size));
    const size_t slash = folder.rfind('/');
    return slash == std::string::npos ? "." : folder.substr(0, slash);
}
