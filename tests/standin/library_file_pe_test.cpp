// SPDX-License-Identifier: Apache-2.0
// One field of the built irisfan.dll altered at a time: each is refused with
// what is wrong. The offsets are the PE format's.
#include <cstdint>
#include <functional>

#include "tests/standin/library_file_fixture.h"

namespace {

// Finds the DLL's headers by following the offsets in the file itself, then spoils one field per
// case and expects the loader to name the fault. The positions are worked out once from the intact
// bytes and captured by the alterations, each of which works on its own copy.
TEST_F(LibraryFileTest, APeThatIsNotAWholeI386DllIsRefused) {
    // A count of 0xffff section headers, 40 bytes each, takes 2,621,400 bytes, so that case needs
    // a library smaller than this.
    const uint32_t size = static_cast<uint32_t>(library_.size());
    // The DOS header keeps the PE signature's offset at 0x3c. The signature takes 4 bytes and the
    // COFF header 20; the optional header's size, at coff + 16, then leads to the section table.
    const size_t pe = field_at<uint32_t>(library_, 0x3c);
    const size_t coff = pe + 4;
    const size_t optional = coff + 20;
    const size_t sections = optional + field_at<uint16_t>(library_, coff + 16);
    // With no symbol table the sum below would not point at a string table. Symbols at 1000, 10 of
    // them, put the strings at 1000 + 180 = 1180.
    ASSERT_NE(field_at<uint32_t>(library_, coff + 8), 0u) << "the DLL keeps a symbol table";
    // The string table follows the symbols, 18 bytes each; it begins with its size.
    const size_t strings =
        field_at<uint32_t>(library_, coff + 8) + field_at<uint32_t>(library_, coff + 12) * 18;
    struct Alteration {
        const char* expected;
        std::function<void(std::vector<char>*)> alter;
    } alterations[] = {
        {"not a PE file", [](auto* b) { (*b)[1] = 'X'; }},
        {"not a PE file", [&](auto* b) { (*b)[pe + 1] = 'X'; }},
        {"the PE signature ends at byte", [&](auto* b) { set_field<uint32_t>(b, 0x3c, size - 2); }},
        {"not for i386 (PE machine 34404)", [&](auto* b) { set_field<uint16_t>(b, coff, 0x8664); }},
        {"not a DLL",
         [&](auto* b) {
             // Clears only the DLL flag: 0x2102 becomes 0x0102, and the other characteristics
             // stay.
             set_field<uint16_t>(b, coff + 18, field_at<uint16_t>(*b, coff + 18) & ~0x2000);
         }},
        {"not a 32-bit PE file", [&](auto* b) { set_field<uint16_t>(b, optional, 0x020b); }},
        {"the block of headers ends at byte",
         [&](auto* b) { set_field<uint32_t>(b, optional + 60, size + 1); }},
        {"the section table ends at byte",
         [&](auto* b) { set_field<uint16_t>(b, coff + 2, 0xffff); }},
        {"section 0 ends at byte", [&](auto* b) { set_field<uint32_t>(b, sections + 16, size); }},
        {"the symbol table ends at byte",
         [&](auto* b) { set_field<uint32_t>(b, coff + 8, size - 2); }},
        {"the string table ends at byte", [&](auto* b) { set_field<uint32_t>(b, strings, size); }},
    };
    int k = 0;
    for (const Alteration& alteration : alterations) {
        SCOPED_TRACE(alteration.expected);
        std::vector<char> altered = library_;
        alteration.alter(&altered);
        // The counter keeps file names apart, since two cases expect the same message.
        expect_refused(write_copy("altered-" + std::to_string(k++), altered), alteration.expected);
    }
}

}  // namespace
