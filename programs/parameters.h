// SPDX-License-Identifier: Apache-2.0
// What both programs say about the shader's five parameters, whose names come
// from kIrisfanParameters.
#pragma once

#include <string>

#include "irisfan/params.h"

// The option that gives a parameter by name: `--ior-red` for ior_red.
std::string parameter_option(const IrisfanParameter& parameter);

// The two indices of refraction, as against the three boosts.
bool is_index(const IrisfanParameter& parameter);

// "ior_red 1.513  ior_magenta 1.531  ...": each parameter's name and value
// (the shortest decimal that reads back as its float), `separator` between.
std::string parameter_pairs(const irisfan_params& params, const std::string& separator);
