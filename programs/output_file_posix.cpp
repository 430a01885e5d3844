// SPDX-License-Identifier: Apache-2.0
// The output core's seam on Linux.
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "programs/output_file_seam.h"

namespace {

// One list serves both to install the handlers and to block the signals while a temporary file is
// made. A signal handled but not blocked could arrive between the file's creation and its record.
const int kCuttingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE};

// Gives unlink, which returns an int, the void signature that remove_recorded_temporaries takes.
void unlink_path(const char* path) {
    unlink(path);
}

void remove_temporaries_and_end(int signal) {
    remove_recorded_temporaries(unlink_path);
    // SA_RESETHAND has put back the default action, which ends the program
    // with the signal's usual status once this handler returns.
    raise(signal);
}

// Runs when the first temporary file is made; until then the signals keep the actions they had.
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
            // A handler that other code has set is left in place as well.
            continue;
        }
        struct sigaction action {};
        action.sa_handler = remove_temporaries_and_end;
        action.sa_flags = SA_RESETHAND;
        sigemptyset(&action.sa_mask);
        sigaction(signal, &action, nullptr);
    }
}

// Returns false so that a caller can write `call == 0 || fail(reason, errno)` as one expression.
bool fail(std::string* reason, int error) {
    *reason = std::strerror(error);
    return false;
}

// "out.json" gives ".", "/out.json" gives "/", and "a/b/out.json" gives "a/b".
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
    // The limit ends a ring of links, such as a to b and back to a, with ELOOP.
    for (int hop = 0; hop < 40; ++hop) {
        struct stat status {};
        // A name that cannot be looked up ends the walk as a success: that is how a dangling link
        // yields the name it points to.
        if (lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            *path = current;
            return true;
        }
        std::vector<char> link(PATH_MAX + 1);
        const ssize_t size = readlink(current.c_str(), link.data(), link.size());
        if (size < 0) {
            return fail(reason, errno);
        }
        // readlink cuts a long target without an error, so a full buffer is taken as a target that
        // did not fit.
        if (static_cast<size_t>(size) >= link.size()) {
            return fail(reason, ENAMETOOLONG);
        }
        const std::string next(link.data(), static_cast<size_t>(size));
        // A relative link counts from the folder it lies in, not from the working directory:
        // /a/link to ../b/out becomes /a/../b/out.
        current = next[0] == '/' ? next : folder_of(current) + "/" + next;
    }
    return fail(reason, ELOOP);
}

OutputIdentity identity_of(const struct stat& status, const std::string& new_name = "") {
    return {static_cast<uint64_t>(status.st_dev), static_cast<uint64_t>(status.st_ino), new_name};
}

bool is_standard_output(const struct stat& status) {
    struct stat out {};
    return fstat(STDOUT_FILENO, &out) == 0 && out.st_dev == status.st_dev &&
           out.st_ino == status.st_ino;
}

}  // namespace

bool inspect_output_path(const std::string& target, PathFacts* facts, std::string* reason) {
    *facts = PathFacts{};
    facts->path = target;
    struct stat status {};
    // stat follows links, so the kind and the identity are those of the file a link leads to.
    if (stat(target.c_str(), &status) == 0) {
        facts->identity = identity_of(status);
        facts->identity.character_device = S_ISCHR(status.st_mode);
        // Tested before the regular file, since standard output may be one: replacing it would
        // leave the shell's handle on the old, now nameless file.
        if (is_standard_output(status)) {
            facts->kind = PathKind::standard_output;
        } else if (S_ISDIR(status.st_mode)) {
            facts->kind = PathKind::folder;
        } else if (!S_ISREG(status.st_mode)) {
            facts->kind = PathKind::stream;
        } else {
            facts->kind = PathKind::file;
            facts->other_links = status.st_nlink > 1;
            return follow_links(target, &facts->path, reason);
        }
        return true;
    }
    // ENOENT also comes from a missing folder; the stat of the folder below then fails and gives
    // the reason.
    if (errno != ENOENT) {
        return fail(reason, errno);
    }
    // A new name, or a dangling link to one: its folder, and the name in it.
    if (!follow_links(target, &facts->path, reason)) {
        return false;
    }
    struct stat folder {};
    if (stat(folder_of(facts->path).c_str(), &folder) != 0) {
        return fail(reason, errno);
    }
    // Without a slash, rfind gives npos, and adding 1 wraps to 0, so the whole path is the name.
    // The kind is still `nothing`, from the reset at the top.
    facts->identity = identity_of(folder, facts->path.substr(facts->path.rfind('/') + 1));
    return true;
}

bool open_standard_output(FileHandle* handle, OutputIdentity* identity, std::string* reason) {
    // A duplicate, so that closing the output leaves the program's own standard output open.
    const int descriptor = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
    struct stat status {};
    if (descriptor < 0 || fstat(descriptor, &status) != 0) {
        return fail(reason, errno);
    }
    *handle = descriptor;
    *identity = identity_of(status);
    return true;
}

bool open_existing(const std::string& path, FileHandle* handle, std::string* reason) {
    // O_NOCTTY keeps a terminal opened here from becoming the controlling one. Opening a FIFO
    // waits until something has it open for reading.
    const int descriptor = open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) {
        return fail(reason, errno);
    }
    *handle = descriptor;
    return true;
}

// The temporary file is `folder`/.irisfan-XXXXXX: the name is short, so any
// target name the file system takes works. Signals are held off until the
// file is on record, so that none can leave it behind.
bool make_temporary_beside(const std::string& path, bool keep, FileHandle* handle,
                           std::string* temporary, std::string* reason) {
    std::string pattern = folder_of(path) + "/.irisfan-XXXXXX";
    // The path and its terminating zero must fit a record slot, so 4095 characters is the longest
    // taken.
    if (pattern.size() >= kTemporaryPathMax) {
        return fail(reason, ENAMETOOLONG);
    }
    // Checked before the file exists, since record_temporary does not check for room itself.
    if (!temporary_record_has_room()) {
        return fail(reason, EMFILE);
    }
    struct stat existing {};
    // Read first, as the mode and owner to copy. lstat will do: open_output_file passes a path
    // with its links already followed.
    if (keep && lstat(path.c_str(), &existing) != 0) {
        return fail(reason, errno);
    }
    install_signal_handlers();
    sigset_t cutting, previous;
    sigemptyset(&cutting);
    for (int signal : kCuttingSignals) {
        sigaddset(&cutting, signal);
    }
    pthread_sigmask(SIG_BLOCK, &cutting, &previous);
    // mkostemp writes the name it chose over the X's, so from here on `pattern` is the file's real
    // path.
    const int descriptor = mkostemp(pattern.data(), O_CLOEXEC);
    // Kept at once, before the calls below can change errno.
    const int made_errno = errno;
    if (descriptor >= 0) {
        record_temporary(pattern);
    }
    // A signal held back meanwhile is delivered here, when the file is already on record.
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    if (descriptor < 0) {
        return fail(reason, made_errno);
    }
    // Gives the file up when it cannot keep what the replaced one had.
    const auto give_up = [&](int error) {
        close(descriptor);
        // Removed before it is forgotten, so that an interrupt between the two still finds it on
        // record.
        remove_file(pattern);
        forget_temporary(pattern);
        return fail(reason, error);
    };
    mode_t mode;
    if (!keep) {
        // mkstemp makes the file private; a new file gets the usual mode.
        const mode_t mask = umask(0);
        // The mask can be read only by setting another, so it is put back at once. A mask of 022
        // gives a new file mode 0644.
        umask(mask);
        mode = 0666 & ~mask;
    } else {
        // As writing in place would, the set-id bits are dropped.
        mode = existing.st_mode & 07777 & ~static_cast<mode_t>(S_ISUID | S_ISGID);
        struct stat made {};
        const bool same_owner = fstat(descriptor, &made) == 0 && made.st_uid == existing.st_uid &&
                                made.st_gid == existing.st_gid;
        // Tried only when the owner or group differs, since an ordinary user may not give files
        // away. A refusal here makes open_output_file write in place instead.
        if (!same_owner && fchown(descriptor, existing.st_uid, existing.st_gid) != 0) {
            return give_up(errno);
        }
    }
    // fchmod ignores the umask, so the mode is set exactly: a replaced file whose st_mode is
    // 0104755 gives 0755, without the type and set-id bits.
    if (fchmod(descriptor, mode) != 0) {
        return give_up(errno);
    }
    *handle = descriptor;
    *temporary = pattern;
    return true;
}

size_t write_some(FileHandle handle, const char* bytes, size_t size, std::string* reason) {
    for (;;) {
        const ssize_t written = write(static_cast<int>(handle), bytes, size);
        if (written > 0) {
            return static_cast<size_t>(written);
        }
        // A signal that arrived before anything was written is no failure; the same bytes are
        // tried again.
        if (written < 0 && errno == EINTR) {
            continue;
        }
        *reason = written < 0 ? std::strerror(errno) : "nothing was written";
        return 0;
    }
}

// fallocate refuses a length of zero, so an empty output skips it. A file system without support
// counts as success, and a full disk then shows only in the writing. The call can lengthen the
// file, never shorten it, hence the later cut_at.
bool reserve_room(FileHandle handle, size_t size, std::string* reason) {
    return size == 0 || fallocate(static_cast<int>(handle), 0, 0, static_cast<off_t>(size)) == 0 ||
           errno == EOPNOTSUPP || errno == ENOSYS || fail(reason, errno);
}

bool seek_to_start(FileHandle handle, std::string* reason) {
    return lseek(static_cast<int>(handle), 0, SEEK_SET) == 0 || fail(reason, errno);
}

bool cut_at(FileHandle handle, size_t size, std::string* reason) {
    return ftruncate(static_cast<int>(handle), static_cast<off_t>(size)) == 0 ||
           fail(reason, errno);
}

bool flush_to_disk(FileHandle handle, std::string* reason) {
    return fsync(static_cast<int>(handle)) == 0 || fail(reason, errno);
}

bool close_file(FileHandle handle, std::string* reason) {
    return close(static_cast<int>(handle)) == 0 || fail(reason, errno);
}

bool replace_file(const std::string& temporary, const std::string& path, std::string* reason) {
    // The temporary file was made in the path's own folder, so the rename does not have to cross
    // file systems.
    return rename(temporary.c_str(), path.c_str()) == 0 || fail(reason, errno);
}

void remove_file(const std::string& path) {
    unlink(path.c_str());
}

// Successful calls need not reset errno, so an older error would otherwise be reported as the
// cause of a later failure.
void clear_stream_failure() {
    errno = 0;
}

std::string stream_failure_reason() {
    return errno != 0 ? std::strerror(errno) : "";
}
