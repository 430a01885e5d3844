// SPDX-License-Identifier: Apache-2.0
// What irisfan-glass prints.
#pragma once

#include <string>
#include <vector>

#include "glass/glass_params.h"

enum class OutputFormat { table, pairs, json };

// The glass, its n_d and V_d, the five parameters, the mean colour and, for a
// glass with a dispersion, the indices' errors at the ramp's pure hues; with
// `hue_detail` the table shows them hue by hue.
std::string format_choice(const GlassChoice& choice, OutputFormat format, bool hue_detail = false);

// The glass of one material of a scene file.
struct MaterialGlass {
    std::string material;  // the file's name for it
    GlassChoice choice;
};

// Each material's glass as format_choice gives it, after the material's name:
// in the table and the pairs a line "material NAME" above each, in the JSON
// the file and an array of the materials, each with its name.
std::string format_materials(const std::string& file, const std::vector<MaterialGlass>& materials,
                             OutputFormat format, bool hue_detail = false);

// The catalogue, one glass a line, with n_d, V_d, the wavelengths its
// formula is given for and its source; or as JSON.
std::string format_catalogue(OutputFormat format);
