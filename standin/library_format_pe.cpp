// SPDX-License-Identifier: Apache-2.0
// The Windows library format: a PE32 i386 DLL, whole. The headers are read
// field by field, little-endian, at the offsets the format gives them.
#include "standin/library_format.h"

namespace {

// Walks a PE file along the chain in which each header leads to the next: DOS header, signature,
// COFF header, optional header, section table. The symbol and string tables come last, found
// through the COFF header. Every field passes through read_at, so an offset taken from the file
// cannot lead to a read outside it. The first fault ends the walk with its reason.
constexpr uint16_t kMachineI386 = 0x014c;
constexpr uint16_t kCharacteristicDll = 0x2000;
constexpr uint16_t kOptionalMagicPe32 = 0x010b;
constexpr uint64_t kDosHeaderSize = 64;
constexpr uint64_t kNewHeaderOffsetAt = 0x3c;
constexpr uint64_t kCoffHeaderSize = 20;
constexpr uint64_t kSectionHeaderSize = 40;
constexpr uint64_t kSymbolSize = 18;

bool read_u16(LibraryFile* file, uint64_t offset, uint16_t* value) {
    unsigned char b[2];
    if (!read_at(file, offset, b, sizeof b)) {
        return false;
    }
    *value = static_cast<uint16_t>(b[0] | b[1] << 8);
    return true;
}

// Each byte is widened to uint32_t before its shift, since a byte promoted to int and shifted by
// 24 could reach the sign bit. The bytes 80 00 00 00 in hexadecimal give 128.
bool read_u32(LibraryFile* file, uint64_t offset, uint32_t* value) {
    unsigned char b[4];
    if (!read_at(file, offset, b, sizeof b)) {
        return false;
    }
    *value = uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
    return true;
}

}  // namespace

bool check_library_format(LibraryFile* file, std::string* reason) {
    unsigned char mz[2];
    uint32_t pe_at = 0;
    // A file of at least 64 bytes also holds the four-byte field at 0x3c, which ends exactly at
    // byte 64.
    if (!read_at(file, 0, mz, sizeof mz) || file->size < kDosHeaderSize) {
        return fail(reason, "shorter than a DOS header (" + std::to_string(file->size) + " bytes)");
    }
    if (mz[0] != 'M' || mz[1] != 'Z' || !read_u32(file, kNewHeaderOffsetAt, &pe_at)) {
        return fail(reason, "not a PE file");
    }
    unsigned char signature[4];
    if (!read_at(file, pe_at, signature, sizeof signature)) {
        return fail(reason, past_the_end("the PE signature", uint64_t{pe_at} + 4, *file));
    }
    if (signature[0] != 'P' || signature[1] != 'E' || signature[2] != 0 || signature[3] != 0) {
        return fail(reason, "not a PE file");
    }
    // Held in 64 bits, as are the offsets derived from it, so a large pe_at cannot wrap round to a
    // small offset.
    const uint64_t coff = uint64_t{pe_at} + 4;
    uint16_t machine, sections, optional_size, characteristics;
    uint32_t symbols_at, symbols;
    if (!read_u16(file, coff, &machine) || !read_u16(file, coff + 2, &sections) ||
        !read_u32(file, coff + 8, &symbols_at) || !read_u32(file, coff + 12, &symbols) ||
        !read_u16(file, coff + 16, &optional_size) ||
        !read_u16(file, coff + 18, &characteristics)) {
        return fail(reason, past_the_end("the COFF header", coff + kCoffHeaderSize, *file));
    }
    if (machine != kMachineI386) {
        return fail(reason, "not for i386 (PE machine " + std::to_string(machine) + ")");
    }
    if ((characteristics & kCharacteristicDll) == 0) {
        return fail(reason, "not a DLL");
    }
    const uint64_t optional = coff + kCoffHeaderSize;
    uint16_t magic;
    uint32_t headers_size;
    // 64 is the least size that holds the last field read here, four bytes at offset 60.
    if (optional_size < 64 || !read_u16(file, optional, &magic) ||
        !read_u32(file, optional + 60, &headers_size)) {
        return fail(reason, past_the_end("the optional header", optional + 64, *file));
    }
    if (magic != kOptionalMagicPe32) {
        return fail(reason,
                    "not a 32-bit PE file (optional header magic " + std::to_string(magic) + ")");
    }
    if (headers_size > file->size) {
        return fail(reason, past_the_end("the block of headers", headers_size, *file));
    }

    // The table starts where the optional header's declared size ends, not at a fixed distance.
    // With pe_at 128, coff is 132 and optional 152; a declared size of 224 puts the table at 376,
    // and 5 sections end it at 576.
    const uint64_t table = optional + optional_size;
    const uint64_t table_end = table + uint64_t{sections} * kSectionHeaderSize;
    if (table_end > file->size) {
        return fail(reason, past_the_end("the section table", table_end, *file));
    }
    for (unsigned k = 0; k < sections; ++k) {
        const uint64_t entry = table + k * kSectionHeaderSize;
        uint32_t raw_size, raw_at;
        if (!read_u32(file, entry + 16, &raw_size) || !read_u32(file, entry + 20, &raw_at)) {
            return fail(reason, "cannot be read");
        }
        const uint64_t end = uint64_t{raw_at} + raw_size;
        // A section with no raw data, such as one of uninitialised variables, takes no bytes in
        // the file, so its raw offset is not judged.
        if (raw_size > 0 && end > file->size) {
            return fail(reason, past_the_end("section " + std::to_string(k), end, *file));
        }
    }

    // Zero means the file has no COFF symbol table, and so no string table to check.
    if (symbols_at == 0) {
        return true;
    }
    // The symbol table, then the string table, whose first four bytes give its size.
    const uint64_t strings_at = uint64_t{symbols_at} + uint64_t{symbols} * kSymbolSize;
    uint32_t strings_size;
    if (!read_u32(file, strings_at, &strings_size)) {
        return fail(reason, past_the_end("the symbol table", strings_at + 4, *file));
    }
    // The stored size counts its own four bytes. With symbols_at 1000 and 10 symbols, strings_at
    // is 1180, and a size of 4 is an empty table that ends at 1184.
    if (strings_at + strings_size > file->size) {
        return fail(reason, past_the_end("the string table", strings_at + strings_size, *file));
    }
    return true;
}
