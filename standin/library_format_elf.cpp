// SPDX-License-Identifier: Apache-2.0
// The Linux library format: an ELF32 i386 shared object, whole.
#include <elf.h>

#include <cstring>

#include "standin/library_format.h"

namespace {

// A table of `count` entries of `entry_size` bytes at `offset` lies inside the file.
bool table_inside(const LibraryFile& file, uint64_t offset, uint64_t count, uint64_t entry_size) {
    // The subtraction is reached only when offset is within the file, so it cannot wrap. With 1000
    // bytes, offset 900 and 4 entries of 32, 128 exceeds the 100 left and the table is refused.
    return offset <= file.size && count * entry_size <= file.size - offset;
}

}  // namespace

// Goes from the identity bytes to the type and machine, then to the program headers and the
// section headers, and stops at the first fault. Each table is checked as a whole before its
// entries are read, so a table cut short is reported with the byte where it should end.
bool check_library_format(LibraryFile* file, std::string* reason) {
    Elf32_Ehdr header;
    if (!read_at(file, 0, &header, sizeof header)) {
        return fail(reason,
                    "shorter than an ELF header (" + std::to_string(file->size) + " bytes)");
    }
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) {
        return fail(reason, "not an ELF file");
    }
    // Tested before the wider fields, which are copied straight into an Elf32_Ehdr and hold their
    // meaning only for this class and byte order.
    if (header.e_ident[EI_CLASS] != ELFCLASS32 || header.e_ident[EI_DATA] != ELFDATA2LSB ||
        header.e_ident[EI_VERSION] != EV_CURRENT) {
        return fail(reason, "not a 32-bit little-endian ELF file");
    }
    if (header.e_type != ET_DYN) {
        return fail(reason,
                    "not a shared library (ELF type " + std::to_string(header.e_type) + ")");
    }
    if (header.e_machine != EM_386) {
        return fail(reason, "not for i386 (ELF machine " + std::to_string(header.e_machine) + ")");
    }

    // The loop below steps by sizeof(Elf32_Phdr), so any other entry size would make it read from
    // the wrong places.
    if (header.e_phnum == 0 || header.e_phentsize != sizeof(Elf32_Phdr)) {
        return fail(reason, "no program headers of the ELF32 size");
    }
    if (!table_inside(*file, header.e_phoff, header.e_phnum, sizeof(Elf32_Phdr))) {
        return fail(reason, past_the_end("the program header table",
                                         uint64_t{header.e_phoff} +
                                             uint64_t{header.e_phnum} * sizeof(Elf32_Phdr),
                                         *file));
    }
    for (unsigned k = 0; k < header.e_phnum; ++k) {
        Elf32_Phdr segment;
        // The table is known to be inside the file, so a failure here comes from the read itself.
        if (!read_at(file, header.e_phoff + uint64_t{k} * sizeof segment, &segment,
                     sizeof segment)) {
            return fail(reason, "cannot be read");
        }
        // Widened to 64 bits before adding: in 32 bits, 0xFFFFFFF0 + 0x20 would wrap to 0x10 and
        // pass. The size in the file is used, not the size in memory, which may be larger because
        // the loader fills the rest with zeros.
        const uint64_t end = uint64_t{segment.p_offset} + segment.p_filesz;
        if (end > file->size) {
            return fail(reason, past_the_end("segment " + std::to_string(k), end, *file));
        }
    }

    if (header.e_shoff == 0) {
        return true;  // no section headers: the loader needs none
    }
    if (header.e_shentsize != sizeof(Elf32_Shdr)) {
        return fail(reason, "section headers not of the ELF32 size");
    }
    if (!table_inside(*file, header.e_shoff, header.e_shnum, sizeof(Elf32_Shdr))) {
        return fail(reason, past_the_end("the section header table",
                                         uint64_t{header.e_shoff} +
                                             uint64_t{header.e_shnum} * sizeof(Elf32_Shdr),
                                         *file));
    }
    for (unsigned k = 0; k < header.e_shnum; ++k) {
        Elf32_Shdr section;
        if (!read_at(file, header.e_shoff + uint64_t{k} * sizeof section, &section,
                     sizeof section)) {
            return fail(reason, "cannot be read");
        }
        const uint64_t end = uint64_t{section.sh_offset} + section.sh_size;
        // A SHT_NOBITS section such as .bss takes no bytes in the file, so its offset plus size
        // may lie past the end of a whole file.
        if (section.sh_type != SHT_NOBITS && end > file->size) {
            return fail(reason, past_the_end("section " + std::to_string(k), end, *file));
        }
    }
    return true;
}
