// SPDX-License-Identifier: Apache-2.0
// A module that exports three of the four host functions: all but the one
// named WITHOUT_<name> at build time. Each forwards to the host functions the
// test hands over and counts the call, so that a test can see the library go
// on with the missing one's neutral result while the other calls reach this
// module.
#include "irisfan/host_functions.h"

namespace {
MiRandom g_random = nullptr;
MiPhenEval g_phen_eval = nullptr;
MiRefractionDir g_refraction_dir = nullptr;
MiPhotonTransmissionSpecular g_photon_transmission_specular = nullptr;
int g_calls = 0;
}  // namespace

IRISFAN_EXPORT void IRISFAN_CALL
forward_host_calls(MiRandom random, MiPhenEval phen_eval, MiRefractionDir refraction_dir,
                   MiPhotonTransmissionSpecular photon_transmission_specular) {
    g_random = random;
    g_phen_eval = phen_eval;
    g_refraction_dir = refraction_dir;
    g_photon_transmission_specular = photon_transmission_specular;
    g_calls = 0;
}

IRISFAN_EXPORT int IRISFAN_CALL forwarded_calls() {
    return g_calls;
}

#ifndef WITHOUT_mi_random
IRISFAN_EXPORT double IRISFAN_CALL mi_random() {
    ++g_calls;
    return g_random();
}
#endif

#ifndef WITHOUT_mi_phen_eval
IRISFAN_EXPORT const void* IRISFAN_CALL mi_phen_eval(const RenderState* state,
                                                     const void* parameter) {
    ++g_calls;
    return g_phen_eval(state, parameter);
}
#endif

#ifndef WITHOUT_mi_refraction_dir
IRISFAN_EXPORT HostBoolean IRISFAN_CALL mi_refraction_dir(Vector* direction,
                                                          const RenderState* state, float ior_in,
                                                          float ior_out) {
    ++g_calls;
    return g_refraction_dir(direction, state, ior_in, ior_out);
}
#endif

#ifndef WITHOUT_mi_photon_transmission_specular
IRISFAN_EXPORT HostBoolean IRISFAN_CALL mi_photon_transmission_specular(const Color* energy,
                                                                        const RenderState* state,
                                                                        const Vector* direction) {
    ++g_calls;
    return g_photon_transmission_specular(energy, state, direction);
}
#endif
