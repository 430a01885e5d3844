// SPDX-License-Identifier: Apache-2.0
// Before a library is loaded: is the file a whole 32-bit shared library of
// this platform? The system's loader maps a library's segments from the file,
// and one cut short (a copy that stopped early) can fault on first touch
// instead of failing to load; this check turns that into a message.
#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

// Linux: an ELF32 little-endian i386 shared object, its program headers,
// segments, section headers and sections all inside the file. Windows: a
// PE32 i386 DLL, its headers, section table, sections and symbol table all
// inside the file. On failure returns false with the reason.
bool check_library_file(const char* path, std::string* reason);

// A file open for reading, and its size.
struct LibraryFile {
    std::ifstream stream;
    uint64_t size = 0;
};

// Reads `count` bytes at `offset`; false when they are not all inside the file.
bool read_at(LibraryFile* file, uint64_t offset, void* into, size_t count);

// Sets the reason and returns false.
bool fail(std::string* reason, const std::string& message);

// The reason for a part of the file, `what`, that ends past the file's end.
std::string past_the_end(const std::string& what, uint64_t end, const LibraryFile& file);

// The platform's format: library_format_elf.cpp or library_format_pe.cpp.
// The reason says what is wrong, for a message that already names the file.
bool check_library_format(LibraryFile* file, std::string* reason);
