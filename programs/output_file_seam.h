// SPDX-License-Identifier: Apache-2.0
// What the output core (output_file.cpp) asks of the operating system: to
// inspect a path, make a temporary file that keeps a file's mode and owner,
// write, flush, replace, and remove temporary files when an interrupt ends
// the run. One source file per platform implements it; a failure gives the
// system's reason.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "programs/output_file.h"

// An open file of the seam's: a descriptor, or a Windows handle.
using FileHandle = intptr_t;
constexpr FileHandle kNoFile = -1;

// What sits at an output's path.
enum class PathKind {
    nothing,          // no file: a new name
    standard_output,  // a path to the file that standard output is
    stream,           // a device, a FIFO, a pipe
    folder,
    file,  // a regular file
};

struct PathFacts {
    PathKind kind = PathKind::nothing;
    std::string path;  // where it is written: the target with its links followed
    OutputIdentity identity;
    bool other_links = false;  // file: it has more than one name
};

bool inspect_output_path(const std::string& target, PathFacts* facts, std::string* reason);

// A handle of the program's own to standard output, binary, and its identity.
bool open_standard_output(FileHandle* handle, OutputIdentity* identity, std::string* reason);
// Opens an existing file or device for writing, without creating or cutting it.
bool open_existing(const std::string& path, FileHandle* handle, std::string* reason);
// Makes a new temporary file with a short name beside `path`, and takes it on
// record, so that an interrupt removes it. With `keep`, the file at `path`
// keeps its mode and owner through the replacement: false when it cannot.
bool make_temporary_beside(const std::string& path, bool keep, FileHandle* handle,
                           std::string* temporary, std::string* reason);

// Writes some of `bytes`; the count written, or 0 with the reason.
size_t write_some(FileHandle handle, const char* bytes, size_t size, std::string* reason);
// For writing in place: room for `size` bytes reserved where the file system
// can, so that a full disk is found before anything is overwritten; the
// position back at the start; the file cut to `size` once written.
bool reserve_room(FileHandle handle, size_t size, std::string* reason);
bool seek_to_start(FileHandle handle, std::string* reason);
bool cut_at(FileHandle handle, size_t size, std::string* reason);
// The written data on the disk, before a replacement takes the old file's name.
bool flush_to_disk(FileHandle handle, std::string* reason);
bool close_file(FileHandle handle, std::string* reason);

// Renames `temporary` over `path` in one step; the replaced file's
// attributes, where the platform keeps them apart from the file, go with it.
bool replace_file(const std::string& temporary, const std::string& path, std::string* reason);
// Removes a temporary file; nothing is said when it cannot be.
void remove_file(const std::string& path);

// For a write through the C library's streams (the programs' printed
// output): forgets the last failure, then gives the system's reason for one
// since, empty when there was none.
void clear_stream_failure();
std::string stream_failure_reason();

// --- The core's record of temporary files, which the seams' interrupt
// handlers read. A slot is filled once and never reused, so a handler on any
// thread reads a path that nothing is rewriting.
constexpr size_t kTemporaryPathMax = 4096;
// Whether another temporary file can be taken on record.
bool temporary_record_has_room();
// Takes `path` on record (shorter than kTemporaryPathMax, with room checked).
void record_temporary(const std::string& path);
void forget_temporary(const std::string& path);
// For a handler: calls `remove` on each path on record. Safe in a signal
// handler: it reads the record and calls nothing else.
void remove_recorded_temporaries(void (*remove)(const char* path));
