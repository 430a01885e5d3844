// SPDX-License-Identifier: Apache-2.0
// The photon entry point behind the export irisfan.
//
// The export itself is a few instructions per platform (photon_entry_*): a
// host built by another compiler may call it with the stack aligned only to 4
// bytes, while irisfan_photon keeps SSE values in 16-byte stack slots. So the
// export tests the alignment it was given and goes on to irisfan_photon when
// it is the 16 bytes of the ABI, at no cost, or to irisfan_photon_realigned,
// which realigns its frame first.
#pragma once

#include "irisfan/abi.h"
#include "irisfan/host_records.h"
#include "irisfan/params.h"

extern "C" {
// Not inlined into the realigning path, so the photon's code exists once.
__attribute__((noinline)) HostBoolean IRISFAN_CALL irisfan_photon(Color* energy, RenderState* state,
                                                                  irisfan_params* params);

#if !defined(_WIN32)
// Only the Linux export takes this path (photon_entry_realigned_posix.cpp).
__attribute__((force_align_arg_pointer, noinline)) HostBoolean IRISFAN_CALL
irisfan_photon_realigned(Color* energy, RenderState* state, irisfan_params* params);
#endif
}
