// SPDX-License-Identifier: Apache-2.0
// The glass library's limits as the ranges of the options that reach them,
// for both programs' command lines.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "glass/glass_params.h"
#include "glass/white_balance.h"
#include "programs/command_line.h"

constexpr RealRange kIndexRange{kLeastIndex, kGreatestIndex};
constexpr RealRange kIndexDRange{kLeastIndex, HUGE_VAL, true};
constexpr RealRange kAbbeNumberRange{kLeastAbbeNumber, HUGE_VAL, true};
constexpr RealRange kWavelengthRange{kShortestWavelength_nm, kLongestWavelength_nm};
constexpr RealRange kWhiteRange{kLeastWhite, kGreatestWhite};
constexpr RealRange kBoostRange{kLeastBoost, kGreatestBoost};

// The keywords of --indices, in IndexChoice's order.
inline const std::vector<std::string> kIndexChoiceKeywords{"fit", "wavelengths"};
