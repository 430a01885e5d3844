// SPDX-License-Identifier: Apache-2.0
// A second module exporting the four host functions, so that a test can see
// which module a call went to after a new handle was handed over.
#include "irisfan/abi.h"
#include "irisfan/host_records.h"

namespace {
int g_calls = 0;
}

IRISFAN_EXPORT int IRISFAN_CALL alternate_host_calls() {
    return g_calls;
}

IRISFAN_EXPORT double IRISFAN_CALL mi_random() {
    ++g_calls;
    return 0.5;
}

IRISFAN_EXPORT const void* IRISFAN_CALL mi_phen_eval(const RenderState*, const void* parameter) {
    ++g_calls;
    return parameter;
}

IRISFAN_EXPORT HostBoolean IRISFAN_CALL mi_refraction_dir(Vector*, const RenderState*, float,
                                                          float) {
    ++g_calls;
    return 1;
}

IRISFAN_EXPORT HostBoolean IRISFAN_CALL mi_photon_transmission_specular(const Color*,
                                                                        const RenderState*,
                                                                        const Vector*) {
    ++g_calls;
    return 1;
}
