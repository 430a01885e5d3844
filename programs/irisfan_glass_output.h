// SPDX-License-Identifier: Apache-2.0
// What irisfan-glass prints.
#pragma once

#include <string>

#include "glass/glass_params.h"

enum class OutputFormat { table, pairs, json };

// The glass, its n_d and V_d, the five parameters, the mean colour and, for a
// glass with a dispersion, the indices' errors at the ramp's pure hues; with
// `hue_detail` the table shows them hue by hue.
std::string format_choice(const GlassChoice& choice, OutputFormat format, bool hue_detail = false);

// The catalogue, one glass a line, with n_d, V_d and the formula's source.
std::string format_catalogue();
