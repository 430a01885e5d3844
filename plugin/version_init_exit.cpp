// SPDX-License-Identifier: Apache-2.0
// The three exports beside the photon entry point: version, init and exit.
// Shared by the library and the floors it is measured against, so that a host
// loads each of them the same way.
#include "irisfan/irisfan.h"

IRISFAN_EXPORT int IRISFAN_CALL irisfan_version(void) {
    return 1;
}

IRISFAN_EXPORT void IRISFAN_CALL irisfan_init(RenderState*, irisfan_params* params,
                                              HostBoolean* init_req) {
    if (params == nullptr && init_req != nullptr) {
        *init_req = 0;
    }
}

IRISFAN_EXPORT void IRISFAN_CALL irisfan_exit(RenderState*, irisfan_params*) {}
