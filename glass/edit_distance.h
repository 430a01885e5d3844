// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstddef>
#include <string>

// How many edits turn one word into the other: a letter put in, left out or
// changed, or two neighbours swapped. Two or fewer make a likely typing slip,
// which the programs suggest the intended name for.
size_t edit_distance(const std::string& a, const std::string& b);

constexpr size_t kMostEditsOfASlip = 2;
