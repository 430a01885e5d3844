// SPDX-License-Identifier: Apache-2.0
#include "standin/library_format.h"

#include <filesystem>
#include <system_error>

bool read_at(LibraryFile* file, uint64_t offset, void* into, size_t count) {
    // Comparing count with the bytes left, rather than offset + count with the size, cannot wrap
    // around. With size 100, offset 96 and count 8, 8 exceeds 4 and the read is refused.
    if (offset > file->size || count > file->size - offset) {
        return false;
    }
    file->stream.seekg(static_cast<std::streamoff>(offset));
    file->stream.read(static_cast<char*>(into), static_cast<std::streamsize>(count));
    // A failed read leaves the stream's fail bit set, so later reads through the same file also
    // return false.
    return static_cast<bool>(file->stream);
}

bool fail(std::string* reason, const std::string& message) {
    *reason = message;
    return false;
}

std::string past_the_end(const std::string& what, uint64_t end, const LibraryFile& file) {
    return what + " ends at byte " + std::to_string(end) + ", past the file's end (" +
           std::to_string(file.size) + " bytes)";
}

bool check_library_file(const char* path, std::string* reason) {
    std::error_code error;
    // The programs' paths are UTF-8 on both platforms (on Windows, by their
    // manifest's code page), which a plain narrow path would not be read as.
    const std::filesystem::path file_path = std::filesystem::u8path(path);
    const std::filesystem::file_status status = std::filesystem::status(file_path, error);
    if (error) {
        *reason = error.message();
        return false;
    }
    // Tested before the open, because opening a FIFO can block until a writer appears.
    if (!std::filesystem::is_regular_file(status)) {
        *reason = "not a regular file";
        return false;
    }
    LibraryFile file;
    file.size = std::filesystem::file_size(file_path, error);
    file.stream.open(path, std::ios::binary);
    // On error file_size returns the largest value, which would defeat the bounds test in read_at,
    // so the format check must wait until this passes.
    if (error || !file.stream) {
        *reason = error ? error.message() : "cannot be read";
        return false;
    }
    if (!check_library_format(&file, reason)) {
        *reason = "not a whole 32-bit i386 shared library: " + *reason;
        return false;
    }
    return true;
}
