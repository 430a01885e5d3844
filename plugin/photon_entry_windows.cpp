// SPDX-License-Identifier: Apache-2.0
// The export irisfan on Windows. The DLL assumes only 4-byte alignment on
// entry everywhere, so irisfan_photon realigns its own frame where it needs
// to, and the export just hands the photon on.
#include "irisfan/irisfan.h"
#include "plugin/photon_entry.h"

IRISFAN_EXPORT HostBoolean IRISFAN_CALL irisfan(Color* energy, RenderState* state,
                                                irisfan_params* params) {
    return irisfan_photon(energy, state, params);
}
