// SPDX-License-Identifier: Apache-2.0
// The trampolines of misaligned_call.h, for 32-bit x86 with the cdecl
// convention; the assembler names carry no platform prefix.
#include "tests/plugin/misaligned_call.h"

__asm__(
    ".text\n"
    ".globl irisfan_misaligned_call\n"
    ".p2align 4\n"
    "irisfan_misaligned_call:\n"
    "  pushl %ebp\n"
    "  movl %esp, %ebp\n"
    "  pushl %esi\n"
    "  pushl %edi\n"
    "  movl 8(%ebp), %eax\n"   // function
    "  movl 12(%ebp), %esi\n"  // arguments
    "  movl 16(%ebp), %ecx\n"  // count
    "  movl 20(%ebp), %edx\n"  // misalignment
    "  leal 0(,%ecx,4), %edi\n"
    "  subl %edi, %esp\n"
    "  andl $-16, %esp\n"  // room for the arguments, aligned
    "  subl %edx, %esp\n"  // then off by the misalignment
    "  movl %esp, %edi\n"
    "  cld\n"
    "  rep movsl\n"
    "  call *%eax\n"
    "  leal -8(%ebp), %esp\n"
    "  popl %edi\n"
    "  popl %esi\n"
    "  popl %ebp\n"
    "  ret\n"
    ".globl irisfan_entry_stack_offset\n"
    ".p2align 4\n"
    "irisfan_entry_stack_offset:\n"
    "  movl %esp, %eax\n"
    "  andl $15, %eax\n"
    "  ret\n");
