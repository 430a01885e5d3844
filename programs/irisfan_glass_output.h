// What irisfan-glass prints.
#pragma once

#include <string>

#include "glass/glass_params.h"

enum class OutputFormat { table, pairs, json };

// The glass, its n_d and V_d, the five parameters and the mean colour.
std::string format_choice(const GlassChoice& choice, OutputFormat format);

// The catalogue, one glass a line, with n_d, V_d and the formula's source.
std::string format_catalogue();
