// SPDX-License-Identifier: Apache-2.0
// The host functions the plug-in calls, as the host exports them by name from
// the module handed to miSetModuleHandle. The plug-in binds each by name at its
// first use. Pointers to host records are const where the plug-in only hands
// over what it read: it never writes host memory.
#pragma once

#include "irisfan/abi.h"
#include "irisfan/host_records.h"

/// "mi_random": a double from 0 to 1, the host's next random number.
typedef double(IRISFAN_CALL* MiRandom)(void);

/// "mi_phen_eval": evaluates the connected parameter whose slot is
/// `parameter`; returns the address of the value, a 32-bit float that the
/// plug-in copies at once.
typedef const void*(IRISFAN_CALL* MiPhenEval)(const RenderState* state, const void* parameter);

/// "mi_refraction_dir": fills `direction` with the photon's refracted
/// direction, from the index of the side it comes from (`ior_in`) to that of
/// the side it goes to (`ior_out`). Its result is not consulted.
typedef HostBoolean(IRISFAN_CALL* MiRefractionDir)(Vector* direction, const RenderState* state,
                                                   float ior_in, float ior_out);

/// "mi_photon_transmission_specular": sends the photon on with `energy` along
/// `direction`; both records are read during the call only. Its result is
/// not consulted.
typedef HostBoolean(IRISFAN_CALL* MiPhotonTransmissionSpecular)(const Color* energy,
                                                                const RenderState* state,
                                                                const Vector* direction);

#ifdef __cplusplus
/// The four host functions, for the plug-in that binds them and the hosts and
/// tests that record their calls.
enum class HostFunction : unsigned {
    random,
    phen_eval,
    refraction_dir,
    photon_transmission_specular,
};

/// The name the host exports each by, in HostFunction's order: the one list
/// of the names.
inline constexpr const char* kHostFunctionNames[] = {
    "mi_random",
    "mi_phen_eval",
    "mi_refraction_dir",
    "mi_photon_transmission_specular",
};
inline constexpr unsigned kHostFunctionCount =
    static_cast<unsigned>(sizeof kHostFunctionNames / sizeof kHostFunctionNames[0]);
static_assert(static_cast<unsigned>(HostFunction::photon_transmission_specular) + 1 ==
                  kHostFunctionCount,
              "one name for each host function");

inline constexpr const char* host_function_name(HostFunction function) {
    return kHostFunctionNames[static_cast<unsigned>(function)];
}
#endif
