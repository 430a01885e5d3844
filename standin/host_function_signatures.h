// SPDX-License-Identifier: Apache-2.0
// Included by a file that defines the four host functions, after them: each
// must have the signature the library binds it by, and a pointer to it
// converts to the contract's type only when the two are the same.
#pragma once

#include "irisfan/host_functions.h"

namespace host_function_signatures {
[[maybe_unused]] constexpr MiRandom kRandom = &mi_random;
[[maybe_unused]] constexpr MiPhenEval kPhenEval = &mi_phen_eval;
[[maybe_unused]] constexpr MiRefractionDir kRefractionDir = &mi_refraction_dir;
[[maybe_unused]] constexpr MiPhotonTransmissionSpecular kPhotonTransmissionSpecular =
    &mi_photon_transmission_specular;
}  // namespace host_function_signatures
