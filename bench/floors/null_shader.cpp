// SPDX-License-Identifier: Apache-2.0
// The null shader: a library with irisfan's exports and binding whose photon
// entry point only sends the photon on, unchanged. What the host pays for
// calling any photon shader at all.
#include "irisfan/irisfan.h"
#include "plugin/host_calls.h"

IRISFAN_EXPORT HostBoolean IRISFAN_CALL irisfan(Color* energy, RenderState* state,
                                                irisfan_params*) {
    const Vector direction = {0.0f, 0.0f, 0.0f};
    host_photon_transmission_specular(energy, state, &direction);
    return 1;
}
