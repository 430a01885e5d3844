// SPDX-License-Identifier: Apache-2.0
// Calling a cdecl function with the stack pointer off 16-byte alignment, as a
// host built by another compiler may call a library on 32-bit x86.
#pragma once

#include <cstdint>

// Calls `function` with `count` 32-bit arguments, taken from `arguments` in
// order, with the stack pointer at the call instruction `misalignment` bytes
// below a multiple of 16 (0 is the aligned call GCC's code makes). Returns what
// the function left in eax: its int or pointer result.
extern "C" uint32_t misaligned_call(const void* function, const uint32_t* arguments, uint32_t count,
                                    uint32_t misalignment) __asm__("irisfan_misaligned_call");

// Returns the stack pointer modulo 16 at its own entry, after the return
// address was pushed: 12 when called on an aligned stack.
extern "C" uint32_t entry_stack_offset() __asm__("irisfan_entry_stack_offset");

// Arguments as the trampoline takes them: every pointer and int is 32 bits.
template <typename T>
uint32_t word(T value) {
    static_assert(sizeof(T) == sizeof(uint32_t));
    uint32_t w;
    __builtin_memcpy(&w, &value, sizeof w);
    return w;
}
