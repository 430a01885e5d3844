// SPDX-License-Identifier: Apache-2.0
// The host-calls floor: a library with irisfan's exports and binding whose
// photon entry point makes a white photon's three host calls (draw,
// refraction, transmission) and no arithmetic of its own. What a white photon
// costs before any of the shader's maths.
#include "irisfan/irisfan.h"
#include "plugin/host_calls.h"

IRISFAN_EXPORT HostBoolean IRISFAN_CALL irisfan(Color* energy, RenderState* state,
                                                irisfan_params*) {
    // The draw is taken and dropped: using it would be arithmetic.
    static_cast<void>(host_random());
    Vector direction = {0.0f, 0.0f, 0.0f};
    host_refraction_dir(&direction, state, 1.0f, 1.0f);
    host_photon_transmission_specular(energy, state, &direction);
    return 1;
}
