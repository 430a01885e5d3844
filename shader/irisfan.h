// The library's exports: the whole contract between irisfan and its host.
//
// Every pointer argument points at host memory, which the library only reads.
// The library keeps no state but the binding of host functions, so every
// export may be called from many threads at once.
#pragma once

#include "host/abi.h"
#include "host/host_records.h"
#include "shader/irisfan_params.h"

// The shader's version: always 1.
IRISFAN_EXPORT int IRISFAN_CALL irisfan_version(void);

// Called by the host before a shader instance is used. `state` is not read.
// When `params` is null, stores 0 through `init_req` (unless that is null
// too); otherwise writes nothing. Keeps nothing.
IRISFAN_EXPORT void IRISFAN_CALL irisfan_init(RenderState* state, irisfan_params* params,
                                              HostBoolean* init_req);

// Called by the host when the instance is no longer used. Reads and releases
// nothing.
IRISFAN_EXPORT void IRISFAN_CALL irisfan_exit(RenderState* state, irisfan_params* params);

// The photon entry point, called each time a photon meets a surface of the
// material. A white photon is split into one colour of the spectrum; a
// coloured one is refracted with the index its colour implies. Either way it is
// refracted and sent on through the host. Always returns 1.
IRISFAN_EXPORT HostBoolean IRISFAN_CALL irisfan(Color* energy, RenderState* state,
                                                irisfan_params* params);

// The loading hook: the host hands over the module that exports the mi_*
// functions. Must come before the first photon; each call makes every host
// function be looked up again at its next use. Returns 0.
IRISFAN_EXPORT int IRISFAN_CALL miSetModuleHandle(void* handle);
