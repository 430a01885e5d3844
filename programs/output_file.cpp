// SPDX-License-Identifier: Apache-2.0
#include "programs/output_file.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "programs/output_file_seam.h"

namespace {

// --- The temporary files an interrupt removes.

struct TemporarySlot {
    // Goes true only after `path` is filled, with release; the readers load it with acquire, so a
    // handler that sees true sees the whole path. Static storage starts it false.
    std::atomic<bool> live;
    char path[kTemporaryPathMax];
};
// Slots are spent for the life of the process, forgotten ones included: eight runs that each make
// two temporary files use up all sixteen.
constexpr int kTemporarySlots = 16;
TemporarySlot g_temporaries[kTemporarySlots];
std::atomic<int> g_slots_used{0};

// --- Writing.

bool write_all(FileHandle handle, const char* bytes, size_t size, std::string* reason) {
    // write_some may take only part of the bytes, so the rest goes round again. A size of 0 writes
    // nothing and succeeds.
    while (size > 0) {
        const size_t written = write_some(handle, bytes, size, reason);
        if (written == 0) {
            return false;
        }
        bytes += written;
        size -= written;
    }
    return true;
}

// Over the old content from its start, the room reserved first, then cut to
// the new length.
bool write_over(FileHandle handle, const char* bytes, size_t size, std::string* reason) {
    // The cut comes last: 10 new bytes over a 25-byte file leave 15 old ones behind until then.
    // The chain stops at the first failure, so a write that fails midway leaves the file partly
    // overwritten.
    return reserve_room(handle, size, reason) && seek_to_start(handle, reason) &&
           write_all(handle, bytes, size, reason) && cut_at(handle, size, reason);
}

bool open_replacement(const std::string& path, bool keep, OutputFile* file, std::string* reason) {
    file->way = OutputWay::replace;
    return make_temporary_beside(path, keep, &file->handle, &file->temporary, reason);
}

bool open_in_place(OutputFile* file, std::string* reason) {
    file->way = OutputWay::in_place;
    return open_existing(file->path, &file->handle, reason);
}

// An exception that nothing catches, or a noexcept broken, ends the program
// through here: its temporary files go first.
[[noreturn]] void remove_temporaries_and_abort() {
    remove_recorded_temporaries([](const char* path) { std::remove(path); });
    // abort runs no destructors, so no discard_output_file would follow to remove what is left.
    std::abort();
}

}  // namespace

// Two new names in one folder share its device and inode, so only `new_name` tells them apart. Two
// character devices never count as one file, even when it is the same device.
bool same_output(const OutputFile& a, const OutputFile& b) {
    return !(a.identity.character_device && b.identity.character_device) &&
           a.identity.device == b.identity.device && a.identity.inode == b.identity.inode &&
           a.identity.new_name == b.identity.new_name;
}

// False too when nothing is at `path`, or when it cannot be inspected; that reason is dropped. A
// blank OutputFile carries the path's identity into same_output.
bool output_is_file(const OutputFile& output, const std::string& path) {
    PathFacts facts;
    std::string unsaid;
    if (output.to_standard_output || !inspect_output_path(path, &facts, &unsaid) ||
        facts.kind != PathKind::file) {
        return false;
    }
    OutputFile file;
    file.identity = facts.identity;
    return same_output(output, file);
}

// Resets `file` without closing what it held, so pass one that is fresh or discarded. A failure
// can leave it partly filled in; discard_output_file copes with that.
bool open_output_file(const std::string& target, OutputFile* file, std::string* reason) {
    *file = OutputFile{};
    file->target = target;
    file->path = target;
    if (target == "-") {
        file->way = OutputWay::straight;
        file->to_standard_output = true;
        return open_standard_output(&file->handle, &file->identity, reason);
    }
    PathFacts facts;
    if (!inspect_output_path(target, &facts, reason)) {
        return false;
    }
    file->path = facts.path;
    file->identity = facts.identity;
    switch (facts.kind) {
        case PathKind::standard_output: {
            // /dev/stdout and its kind name standard output, which may be a
            // file the shell opened: it is written where the shell's handle
            // points.
            file->way = OutputWay::straight;
            file->to_standard_output = true;
            OutputIdentity same;
            // The identity returned here is dropped: `file` keeps the one the inspection found for
            // the path.
            return open_standard_output(&file->handle, &same, reason);
        }
        case PathKind::folder:
            *reason = std::strerror(EISDIR);
            return false;
        case PathKind::stream:
            file->way = OutputWay::straight;
            return open_existing(file->path, &file->handle, reason);
        case PathKind::nothing:
            return open_replacement(file->path, false, file, reason);
        case PathKind::file:
            break;
    }
    // A rename would give the new content to this name alone, while the other links went on naming
    // the old file.
    if (facts.other_links) {
        return open_in_place(file, reason);
    }
    std::string not_replaced;
    // A failed replacement is not reported, since writing in place is the fallback; open_in_place
    // then resets `way`, and only its own failure reaches `reason`.
    return open_replacement(file->path, true, file, &not_replaced) || open_in_place(file, reason);
}

bool write_output_file(OutputFile* file, const void* data, size_t size, std::string* reason) {
    const char* bytes = static_cast<const char*>(data);
    bool written = file->way == OutputWay::in_place ? write_over(file->handle, bytes, size, reason)
                                                    : write_all(file->handle, bytes, size, reason);
    written = written && (file->way != OutputWay::replace || flush_to_disk(file->handle, reason));
    std::string unsaid;
    // Closed even after a failed write, whose reason is kept by sending the close's to `unsaid`. A
    // failed close fails the whole write.
    const bool closed = close_file(file->handle, written ? reason : &unsaid);
    // Cleared whether or not the close worked, so that discard_output_file does not close the
    // handle a second time.
    file->handle = kNoFile;
    return written && closed;
}

bool commit_output_file(OutputFile* file, std::string* reason) {
    // Empty for outputs written in place or straight through, and after an earlier commit.
    if (file->temporary.empty()) {
        return true;
    }
    // On failure the temporary file stays named and on record, for discard_output_file or an
    // interrupt to remove.
    if (!replace_file(file->temporary, file->path, reason)) {
        return false;
    }
    forget_temporary(file->temporary);
    file->temporary.clear();
    return true;
}

void discard_output_file(OutputFile* file) {
    if (file->handle != kNoFile) {
        std::string unsaid;
        close_file(file->handle, &unsaid);
        file->handle = kNoFile;
    }
    if (!file->temporary.empty()) {
        // Removed before it is forgotten: an interrupt between the two finds a live record and at
        // worst tries again, where the other order could leave the file behind.
        remove_file(file->temporary);
        forget_temporary(file->temporary);
        file->temporary.clear();
    }
}

bool temporary_record_has_room() {
    return g_slots_used.load() < kTemporarySlots;
}

void record_temporary(const std::string& path) {
    const int slot = g_slots_used.load();
    // The count never falls, so the terminate handler is set once, with the first temporary file.
    if (slot == 0) {
        std::set_terminate(remove_temporaries_and_abort);
    }
    std::memcpy(g_temporaries[slot].path, path.c_str(), path.size() + 1);
    g_temporaries[slot].live.store(true, std::memory_order_release);
    // The slot is read at the top and advanced here in separate steps, so calls must not overlap
    // between threads.
    g_slots_used.store(slot + 1);
}

void forget_temporary(const std::string& path) {
    for (TemporarySlot& slot : g_temporaries) {
        if (slot.live.load(std::memory_order_acquire) && path == slot.path) {
            // Only the flag changes: the path stays intact for a handler that may already be
            // reading it.
            slot.live.store(false, std::memory_order_release);
        }
    }
}

void remove_recorded_temporaries(void (*remove)(const char* path)) {
    // Goes over all the slots, not just those counted as used; one never filled is not live and is
    // passed over.
    for (TemporarySlot& slot : g_temporaries) {
        if (slot.live.load(std::memory_order_acquire)) {
            remove(slot.path);
        }
    }
}
