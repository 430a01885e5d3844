// SPDX-License-Identifier: Apache-2.0
// The shader's parameter block, laid out by the host from its declaration of
// the shader: five 32-bit floats in this order, and nothing else. Any of them
// may be connected, in which case the slot does not hold the value: the
// plug-in then asks the host with mi_phen_eval.
#pragma once

#include <assert.h>
#include <stddef.h>

/// Owned by the host; the plug-in only reads it. What each parameter means is
/// written once, in kIrisfanParameters below (C++ only: it names fields by
/// pointer to member).
typedef struct irisfan_params {
    float ior_red;        ///< byte 0.
    float ior_magenta;    ///< byte 4.
    float boost_yellow;   ///< byte 8.
    float boost_cyan;     ///< byte 12.
    float boost_magenta;  ///< byte 16.
} irisfan_params;

static_assert(offsetof(irisfan_params, ior_red) == 0, "ior_red at byte 0");
static_assert(offsetof(irisfan_params, ior_magenta) == 4, "ior_magenta at byte 4");
static_assert(offsetof(irisfan_params, boost_yellow) == 8, "boost_yellow at byte 8");
static_assert(offsetof(irisfan_params, boost_cyan) == 12, "boost_cyan at byte 12");
static_assert(offsetof(irisfan_params, boost_magenta) == 16, "boost_magenta at byte 16");
static_assert(sizeof(irisfan_params) == 20, "five floats and nothing else");

#ifdef __cplusplus
/// One parameter as a host declares it: the name it bears in the host's
/// declaration of the shader, its field in the block, and what it means.
struct IrisfanParameter {
    const char* name;
    float irisfan_params::*field;
    const char* meaning;
};

/// The five parameters in block order: the one list of their names, for every
/// tool and test that names a parameter.
inline constexpr IrisfanParameter kIrisfanParameters[] = {
    {"ior_red", &irisfan_params::ior_red, "index of refraction at spectrum position 0 (red)"},
    {"ior_magenta", &irisfan_params::ior_magenta,
     "index of refraction at spectrum position 1 (magenta)"},
    {"boost_yellow", &irisfan_params::boost_yellow,
     "extra energy peaking at 0.2 (yellow), acting below 0.4"},
    {"boost_cyan", &irisfan_params::boost_cyan,
     "extra energy peaking at 0.6 (cyan), acting from 0.4 to below 0.8"},
    {"boost_magenta", &irisfan_params::boost_magenta,
     "extra energy rising towards 1 (magenta), acting from 0.8 to below 1"},
};
inline constexpr int kIrisfanParameterCount =
    static_cast<int>(sizeof kIrisfanParameters / sizeof kIrisfanParameters[0]);
static_assert(kIrisfanParameterCount * sizeof(float) == sizeof(irisfan_params),
              "one entry for each parameter");
#endif
