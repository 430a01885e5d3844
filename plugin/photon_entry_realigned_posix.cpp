// SPDX-License-Identifier: Apache-2.0
// The Linux export's path for a host that calls with the stack off the ABI's
// 16 bytes (photon_entry_posix.S): the frame is realigned on entry, then the
// photon runs as on the aligned path.
#include "plugin/photon_entry.h"

HostBoolean IRISFAN_CALL irisfan_photon_realigned(Color* energy, RenderState* state,
                                                  irisfan_params* params) {
    return irisfan_photon(energy, state, params);
}
