// SPDX-License-Identifier: Apache-2.0
// The prism program's seam to the operating system. One source file per
// platform implements it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// How an output reaches its path, chosen when it is opened.
enum class PendingWay {
    // A new name, or a regular file: written to a temporary file with a short
    // name in the same folder and renamed over the path once whole, so a
    // failed run leaves the old file or none. A replaced file keeps its mode
    // and owner (on Windows, its attributes).
    replace,
    // A regular file that replacing would change: one with other hard links,
    // one whose owner the replacement could not keep, or one in a folder that
    // cannot take a temporary file. Written over in place at the end, with
    // the room for it reserved first where the file system can.
    in_place,
    // Standard output ("-", or any path to the file it is), a device, a FIFO:
    // written straight through.
    straight,
};

// An output that never clobbers what sits at its path. A symlink is
// followed, and its target written as above, so that the link stays.
struct PendingFile {
    std::string target;     // as given
    std::string path;       // where it is written: the target with its links followed
    std::string temporary;  // replace: the temporary file beside `path`
    PendingWay way = PendingWay::replace;
    int descriptor = -1;
    bool to_standard_output = false;
    // Which file it is, whatever the spelling of its path: the file system's
    // identity of the file, or for a new name that of its folder and the name.
    uint64_t device = 0;
    uint64_t inode = 0;
    std::string new_name;
};

// Whether two opened outputs are one file: one would overwrite the other.
inline bool same_output(const PendingFile& a, const PendingFile& b) {
    return a.device == b.device && a.inode == b.inode && a.new_name == b.new_name;
}

// Opens the output (for `replace`, creates its temporary file), so that a
// target that cannot be written is found before any work is done. On failure
// returns false with the reason. While a temporary file exists, SIGINT,
// SIGTERM, SIGHUP and SIGPIPE (on Windows, the console's Ctrl+C, Ctrl+Break and
// close) remove it before they end the program as they would have.
bool open_pending_file(const std::string& target, PendingFile* file, std::string* reason);
// Writes all of `data` (for `replace`, to the temporary file) and closes it.
bool write_pending_file(PendingFile* file, const void* data, size_t size, std::string* reason);
// Renames the written temporary file over the path; nothing to do otherwise.
bool commit_pending_file(PendingFile* file, std::string* reason);
// Removes the temporary file, if any is left.
void discard_pending_file(PendingFile* file);

bool stderr_is_terminal();

// The folder of the running program, where the library is built beside it.
std::string program_folder();
