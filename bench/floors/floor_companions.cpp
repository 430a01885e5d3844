// The companions of a floor's photon entry point: the same contracts as
// irisfan's, so that a host loads a floor exactly as it loads the library.
#include "shader/irisfan.h"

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
