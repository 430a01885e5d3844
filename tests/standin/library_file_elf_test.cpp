// SPDX-License-Identifier: Apache-2.0
// One field of the built irisfan.so altered at a time: each is refused with
// what is wrong.
#include <elf.h>

#include <cstddef>
#include <functional>

#include "tests/standin/library_file_fixture.h"

namespace {

// Runs a table of single-field changes to the built ELF library through the loader. Each entry
// pairs a piece of the expected message with a function that spoils one field in a fresh copy; the
// loop writes that copy to the scratch folder and expects its refusal. Offsets come from the
// intact header, read once before the loop.
TEST_F(LibraryFileTest, AnElfThatIsNotAWholeI386SharedLibraryIsRefused) {
    const auto header = field_at<Elf32_Ehdr>(library_, 0);
    // A table moved to size - 40 still has room for one 32-byte program header or one 40-byte
    // section header, so those two cases need tables of at least two entries.
    const uint32_t size = static_cast<uint32_t>(library_.size());
    const size_t first_segment = header.e_phoff;
    struct Alteration {
        const char* expected;
        std::function<void(std::vector<char>*)> alter;
    } alterations[] = {
        {"not an ELF file", [](auto* b) { (*b)[1] = 'X'; }},
        {"not a 32-bit little-endian ELF file", [](auto* b) { (*b)[EI_CLASS] = ELFCLASS64; }},
        {"not a 32-bit little-endian ELF file", [](auto* b) { (*b)[EI_DATA] = ELFDATA2MSB; }},
        {"not a shared library (ELF type 2)",
         [](auto* b) { set_field<Elf32_Half>(b, offsetof(Elf32_Ehdr, e_type), ET_EXEC); }},
        {"not for i386 (ELF machine 62)",
         [](auto* b) { set_field<Elf32_Half>(b, offsetof(Elf32_Ehdr, e_machine), EM_X86_64); }},
        {"the program header table ends at byte",
         [&](auto* b) { set_field<Elf32_Off>(b, offsetof(Elf32_Ehdr, e_phoff), size - 40); }},
        {"segment 0 ends at byte",
         [&](auto* b) {
             // One byte more than the whole file, so the segment overruns even if it starts at
             // offset 0.
             set_field<Elf32_Word>(b, first_segment + offsetof(Elf32_Phdr, p_filesz), size + 1);
         }},
        {"the section header table ends at byte",
         [&](auto* b) { set_field<Elf32_Off>(b, offsetof(Elf32_Ehdr, e_shoff), size - 40); }},
        {"section 1 ends at byte",
         [&](auto* b) {
             // Section 0 is the reserved null entry, so the first real section is altered.
             set_field<Elf32_Word>(
                 b, header.e_shoff + sizeof(Elf32_Shdr) + offsetof(Elf32_Shdr, sh_size), size);
         }},
    };
    int k = 0;
    for (const Alteration& alteration : alterations) {
        SCOPED_TRACE(alteration.expected);
        // Copied anew for each case, so that an earlier alteration cannot cause a later refusal.
        std::vector<char> altered = library_;
        alteration.alter(&altered);
        expect_refused(write_copy("altered-" + std::to_string(k++), altered), alteration.expected);
    }
}

}  // namespace
