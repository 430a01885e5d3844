// SPDX-License-Identifier: Apache-2.0
// What irisfan-glass prints of how its two indices meet the glass at the
// ramp's pure hues (glass/hue_fit.h).
#pragma once

#include <string>

#include "glass/hue_fit.h"

// One line: the largest and the RMS index error over the hues red to blue,
// and what they make through the 60-degree prism at minimum deviation.
std::string hue_errors_line(const HueMatch& match);

// The hues one a row (t, dominant wavelength, the glass's index there, the
// shader's, the error and its angle), magenta as having no wavelength, and
// the line above.
std::string hue_errors_table(const HueMatch& match);

// The JSON object of the same: the four figures and the hues.
std::string hue_errors_json(const HueMatch& match);
