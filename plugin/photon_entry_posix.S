/* SPDX-License-Identifier: Apache-2.0 */
/* The export irisfan on i386 Linux. At a call that keeps the ABI's 16-byte
   alignment, the stack pointer is 4 bytes below a 16-byte boundary on entry:
   then irisfan_photon runs at once; otherwise irisfan_photon_realigned
   realigns first. Both are reached by a jump, so they return to the host. */
        .text
        .globl  irisfan
        .type   irisfan, @function
        .hidden irisfan_photon
        .hidden irisfan_photon_realigned
irisfan:
        lea     4(%esp), %eax
        test    $15, %al
        jne     irisfan_photon_realigned
        jmp     irisfan_photon
        .size   irisfan, .-irisfan
        .section .note.GNU-stack,"",@progbits
