// SPDX-License-Identifier: Apache-2.0
// The programs' output files, which never clobber what sits at their paths.
// The choice of how to write one is made here, the same on both platforms;
// output_file_posix.cpp and output_file_windows.cpp are the seams to the
// operating system beneath it (output_file_seam.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// How an output reaches its path, chosen when it is opened.
enum class OutputWay {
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

// Which file an output is, whatever the spelling of its path: the file
// system's identity of the file, or for a new name that of its folder and the
// name (on Windows, lower-cased, as the file system compares names).
struct OutputIdentity {
    uint64_t device = 0;
    uint64_t inode = 0;
    std::string new_name;
    // A character device (the null device, a terminal) named by its path:
    // it overwrites nothing, so two outputs may both go to one.
    bool character_device = false;
};

// An output that never clobbers what sits at its path. A symlink is
// followed, and its target written as above, so that the link stays.
struct OutputFile {
    std::string target;     // as given
    std::string path;       // where it is written: the target with its links followed
    std::string temporary;  // replace: the temporary file beside `path`
    OutputWay way = OutputWay::replace;
    intptr_t handle = -1;  // the seam's open file, -1 when none
    bool to_standard_output = false;
    OutputIdentity identity;
};

// Whether two opened outputs are one file, so that one would overwrite the
// other; standard output twice is one as well, where the two would mix.
bool same_output(const OutputFile& a, const OutputFile& b);

// Whether an opened output is the existing file at `path`, however either is
// spelt: a link or another hard link to it is the file too.
bool output_is_file(const OutputFile& output, const std::string& path);

// Opens the output (for `replace`, creates its temporary file), so that a
// target that cannot be written is found before any work is done. On failure
// returns false with the reason. While a temporary file exists, SIGINT,
// SIGTERM, SIGHUP, SIGQUIT and SIGPIPE (on Windows, the console's Ctrl+C,
// Ctrl+Break and close) remove it before they end the program as they would
// have.
bool open_output_file(const std::string& target, OutputFile* file, std::string* reason);
// Writes all of `data` (for `replace`, to the temporary file, then flushed to
// the disk) and closes it.
bool write_output_file(OutputFile* file, const void* data, size_t size, std::string* reason);
// Renames the written temporary file over the path; nothing to do otherwise.
bool commit_output_file(OutputFile* file, std::string* reason);
// Closes the file and removes the temporary file, if any is left.
void discard_output_file(OutputFile* file);
