// SPDX-License-Identifier: Apache-2.0
// A float or double result of a call that is not inlined comes back on the
// x87 stack, as the i386 calling convention has it. The shader's helpers with
// such results are always inlined, so that its arithmetic stays in SSE2.
#pragma once

#define IRISFAN_ALWAYS_INLINE inline __attribute__((always_inline))
