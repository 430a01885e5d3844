// The prism program's seam to the operating system. One source file per
// platform implements it.
#pragma once

#include <cstddef>
#include <string>

// An output file that appears whole or not at all: it is written to a
// temporary file beside the target, which is renamed over the target once
// complete. A failed run leaves no half-written file.
struct PendingFile {
    std::string target;
    std::string temporary;
    int descriptor = -1;
};

// Creates the temporary file, so that a target that cannot be written is
// found before any work is done. On failure returns false with the reason.
bool open_pending_file(const std::string& target, PendingFile* file, std::string* reason);
// Writes all of `data` to the temporary file and closes it.
bool write_pending_file(PendingFile* file, const void* data, size_t size, std::string* reason);
// Renames the written temporary file over the target.
bool commit_pending_file(PendingFile* file, std::string* reason);
// Removes the temporary file, if any is left.
void discard_pending_file(PendingFile* file);

bool stderr_is_terminal();

// The folder of the running program, where the library is built beside it.
std::string program_folder();
