// SPDX-License-Identifier: Apache-2.0
// The plug-in's five exports: the whole contract between irisfan and its host,
// with the records and host functions it names.
//
// The host loads the library by file name, hands over the module that exports
// the mi_* functions with miSetModuleHandle, then calls irisfan for each
// photon that meets a surface of the material. Every pointer argument points
// at host memory, which the library only reads. The library keeps no state
// but the binding of host functions and takes no lock, so every export may be
// called from many threads at once.
#pragma once

#include "irisfan/abi.h"
#include "irisfan/host_functions.h"
#include "irisfan/host_records.h"
#include "irisfan/params.h"

/// The shader's version: always 1, the version of this interface.
IRISFAN_EXPORT int IRISFAN_CALL irisfan_version(void);

/// Called by the host before a shader instance is used. `state` is not read.
/// When `params` is null, stores 0 through `init_req` (unless that is null
/// too); otherwise writes nothing. Keeps nothing.
IRISFAN_EXPORT void IRISFAN_CALL irisfan_init(RenderState* state, irisfan_params* params,
                                              HostBoolean* init_req);

/// Called by the host when the instance is no longer used. Reads and releases
/// nothing.
IRISFAN_EXPORT void IRISFAN_CALL irisfan_exit(RenderState* state, irisfan_params* params);

/// The photon entry point, called each time a photon meets a surface of the
/// material. A white photon is split into one colour of the spectrum; a
/// coloured one is refracted with the index its colour implies. Either way it
/// is refracted and sent on through the host, exactly once. Always returns 1;
/// the results of the host's functions are not consulted.
IRISFAN_EXPORT HostBoolean IRISFAN_CALL irisfan(Color* energy, RenderState* state,
                                                irisfan_params* params);

/// The loading hook: the host hands over the module that exports the mi_*
/// functions. Must come before the first photon; each call makes every host
/// function be looked up again at its next use. A lookup that fails prints
/// one line on standard error and the photon goes on with a neutral result.
/// Returns 0.
IRISFAN_EXPORT int IRISFAN_CALL miSetModuleHandle(void* handle);
