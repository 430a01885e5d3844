// SPDX-License-Identifier: Apache-2.0
// The prism program's seam on Linux.
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <vector>

#include "prism/prism_platform.h"

namespace {

// --- Temporary files removed when a signal cuts the run short.

// A slot is filled once and never reused, so a handler on any thread reads
// a path that nothing is rewriting.
struct TemporarySlot {
    std::atomic<bool> live;
    char path[PATH_MAX];
};
constexpr int kTemporarySlots = 16;
TemporarySlot g_temporaries[kTemporarySlots];
std::atomic<int> g_slots_used{0};
const int kCuttingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

void remove_temporaries_and_end(int signal) {
    for (TemporarySlot& slot : g_temporaries) {
        if (slot.live.load(std::memory_order_acquire)) {
            unlink(slot.path);
        }
    }
    // SA_RESETHAND has put back the default action, which ends the program
    // with the signal's usual status once this handler returns.
    raise(signal);
}

void install_signal_handlers() {
    static bool installed = false;
    if (installed) {
        return;
    }
    installed = true;
    for (int signal : kCuttingSignals) {
        struct sigaction previous {};
        // A signal ignored by whoever started the program (nohup) stays ignored.
        if (sigaction(signal, nullptr, &previous) != 0 || previous.sa_handler != SIG_DFL) {
            continue;
        }
        struct sigaction action {};
        action.sa_handler = remove_temporaries_and_end;
        action.sa_flags = SA_RESETHAND;
        sigemptyset(&action.sa_mask);
        sigaction(signal, &action, nullptr);
    }
}

// Makes the temporary file `folder`/.irisfan-XXXXXX: the name is short, so any
// target name the file system takes works. Signals are held off until the
// file is on record, so that none can leave it behind.
int make_temporary(const std::string& folder, std::string* temporary) {
    std::string pattern = folder + "/.irisfan-XXXXXX";
    const int slot = g_slots_used.load();
    if (pattern.size() >= PATH_MAX) {
        errno = ENAMETOOLONG;
        return -1;
    }
    if (slot >= kTemporarySlots) {
        errno = EMFILE;
        return -1;
    }
    install_signal_handlers();
    sigset_t cutting, previous;
    sigemptyset(&cutting);
    for (int signal : kCuttingSignals) {
        sigaddset(&cutting, signal);
    }
    pthread_sigmask(SIG_BLOCK, &cutting, &previous);
    const int descriptor = mkostemp(pattern.data(), O_CLOEXEC);
    const int saved_errno = errno;
    if (descriptor >= 0) {
        std::memcpy(g_temporaries[slot].path, pattern.c_str(), pattern.size() + 1);
        g_temporaries[slot].live.store(true, std::memory_order_release);
        g_slots_used.store(slot + 1);
        *temporary = pattern;
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    errno = saved_errno;
    return descriptor;
}

// Takes the temporary file off the record, once renamed or removed.
void forget_temporary(const std::string& temporary) {
    for (TemporarySlot& slot : g_temporaries) {
        if (slot.live.load(std::memory_order_acquire) && temporary == slot.path) {
            slot.live.store(false, std::memory_order_release);
        }
    }
}

// --- Where an output goes.

bool fail(std::string* reason, int error) {
    *reason = std::strerror(error);
    return false;
}

std::string folder_of(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The path with every symlink at its end followed (dangling ones too), so that
// a replacement is made in the folder of the file the link names.
bool follow_links(const std::string& target, std::string* path, std::string* reason) {
    std::string current = target;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat status {};
        if (lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            *path = current;
            return true;
        }
        std::vector<char> link(PATH_MAX + 1);
        const ssize_t size = readlink(current.c_str(), link.data(), link.size());
        if (size < 0) {
            return fail(reason, errno);
        }
        if (static_cast<size_t>(size) >= link.size()) {
            return fail(reason, ENAMETOOLONG);
        }
        const std::string next(link.data(), static_cast<size_t>(size));
        current = next[0] == '/' ? next : folder_of(current) + "/" + next;
    }
    return fail(reason, ELOOP);
}

bool is_standard_output(const struct stat& status) {
    struct stat out {};
    return fstat(STDOUT_FILENO, &out) == 0 && out.st_dev == status.st_dev &&
           out.st_ino == status.st_ino;
}

void set_identity(PendingFile* file, const struct stat& status, const std::string& new_name) {
    file->device = static_cast<uint64_t>(status.st_dev);
    file->inode = static_cast<uint64_t>(status.st_ino);
    file->new_name = new_name;
}

// The opened descriptor's file.
bool identify_descriptor(PendingFile* file, std::string* reason) {
    struct stat status {};
    if (fstat(file->descriptor, &status) != 0) {
        return fail(reason, errno);
    }
    set_identity(file, status, "");
    return true;
}

bool open_straight(const std::string& path, PendingFile* file, std::string* reason) {
    file->way = PendingWay::straight;
    file->path = path;
    file->descriptor = open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    return (file->descriptor >= 0 || fail(reason, errno)) && identify_descriptor(file, reason);
}

bool open_standard_output(PendingFile* file, std::string* reason) {
    file->way = PendingWay::straight;
    file->to_standard_output = true;
    file->descriptor = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
    return (file->descriptor >= 0 || fail(reason, errno)) && identify_descriptor(file, reason);
}

bool open_in_place(PendingFile* file, std::string* reason) {
    file->way = PendingWay::in_place;
    file->descriptor = open(file->path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    return (file->descriptor >= 0 || fail(reason, errno)) && identify_descriptor(file, reason);
}

// A replacement for the regular file `existing` (null for a new name), with
// its mode and owner; false, with the temporary file removed, when it cannot
// have them.
bool open_replacement(const struct stat* existing, PendingFile* file, int* error) {
    file->way = PendingWay::replace;
    const int descriptor = make_temporary(folder_of(file->path), &file->temporary);
    if (descriptor < 0) {
        *error = errno;
        return false;
    }
    file->descriptor = descriptor;
    mode_t mode;
    if (existing == nullptr) {
        // mkstemp makes the file private; a new file gets the usual mode.
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    } else {
        // As writing in place would, the set-id bits are dropped.
        mode = existing->st_mode & 07777 & ~static_cast<mode_t>(S_ISUID | S_ISGID);
        struct stat made {};
        const bool same_owner = fstat(descriptor, &made) == 0 && made.st_uid == existing->st_uid &&
                                made.st_gid == existing->st_gid;
        if (!same_owner && fchown(descriptor, existing->st_uid, existing->st_gid) != 0) {
            *error = errno;
            discard_pending_file(file);
            return false;
        }
    }
    if (fchmod(descriptor, mode) != 0) {
        *error = errno;
        discard_pending_file(file);
        return false;
    }
    return true;
}

bool write_all(int descriptor, const char* bytes, size_t size, std::string* reason) {
    while (size > 0) {
        const ssize_t written = write(descriptor, bytes, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return fail(reason, errno);
        }
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// Over the old content from its start, the room reserved first so that a full
// disk is found before anything is overwritten, then cut to the new length.
bool write_over(int descriptor, const char* bytes, size_t size, std::string* reason) {
    const off_t length = static_cast<off_t>(size);
    if (size > 0 && fallocate(descriptor, 0, 0, length) != 0 && errno != EOPNOTSUPP &&
        errno != ENOSYS) {
        return fail(reason, errno);
    }
    if (lseek(descriptor, 0, SEEK_SET) != 0) {
        return fail(reason, errno);
    }
    if (!write_all(descriptor, bytes, size, reason)) {
        return false;
    }
    return ftruncate(descriptor, length) == 0 || fail(reason, errno);
}

}  // namespace

bool open_pending_file(const std::string& target, PendingFile* file, std::string* reason) {
    *file = PendingFile{};
    file->target = target;
    file->path = target;
    if (target == "-") {
        return open_standard_output(file, reason);
    }
    struct stat status {};
    if (stat(target.c_str(), &status) == 0) {
        // /dev/stdout and its kind name standard output, which may be a file
        // the shell opened: it is written where the shell's descriptor points.
        if (is_standard_output(status)) {
            return open_standard_output(file, reason);
        }
        if (S_ISDIR(status.st_mode)) {
            return fail(reason, EISDIR);
        }
        if (!S_ISREG(status.st_mode)) {
            return open_straight(target, file, reason);
        }
    } else if (errno != ENOENT) {
        return fail(reason, errno);
    }

    if (!follow_links(target, &file->path, reason)) {
        return false;
    }
    struct stat existing {};
    if (lstat(file->path.c_str(), &existing) != 0) {
        if (errno != ENOENT) {
            return fail(reason, errno);
        }
        // A new name: its folder, and the name in it.
        struct stat folder {};
        if (stat(folder_of(file->path).c_str(), &folder) != 0) {
            return fail(reason, errno);
        }
        set_identity(file, folder, file->path.substr(file->path.rfind('/') + 1));
        int error = 0;
        return open_replacement(nullptr, file, &error) || fail(reason, error);
    }
    if (existing.st_nlink > 1) {
        return open_in_place(file, reason);
    }
    int error = 0;
    if (open_replacement(&existing, file, &error)) {
        set_identity(file, existing, "");
        return true;
    }
    return open_in_place(file, reason);
}

bool write_pending_file(PendingFile* file, const void* data, size_t size, std::string* reason) {
    const char* bytes = static_cast<const char*>(data);
    const bool written = file->way == PendingWay::in_place
                             ? write_over(file->descriptor, bytes, size, reason)
                             : write_all(file->descriptor, bytes, size, reason);
    // A replacement is on the disk before it takes the old file's name.
    const bool synced = !written || file->way != PendingWay::replace ||
                        fsync(file->descriptor) == 0 || fail(reason, errno);
    const int closed = close(file->descriptor);
    file->descriptor = -1;
    if (!written || !synced) {
        return false;
    }
    return closed == 0 || fail(reason, errno);
}

bool commit_pending_file(PendingFile* file, std::string* reason) {
    if (file->temporary.empty()) {
        return true;
    }
    if (rename(file->temporary.c_str(), file->path.c_str()) != 0) {
        return fail(reason, errno);
    }
    forget_temporary(file->temporary);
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
        forget_temporary(file->temporary);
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
