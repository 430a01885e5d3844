// SPDX-License-Identifier: Apache-2.0
// How both programs print a parameter: the shortest decimal that reads back as
// the same 32-bit float.
#pragma once

#include <string>

std::string shortest_float(float value);
