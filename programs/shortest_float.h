// SPDX-License-Identifier: Apache-2.0
// How both programs print a parameter: the fewest significant digits that
// read back as the same 32-bit float, written out in place (100, 0.001) from
// 1e-4 to below 1e16 and in e-notation (1e-5, 3.4028235e38) beyond. Zero is
// 0, of either sign; not finite, inf, -inf or nan.
#pragma once

#include <string>

std::string shortest_float(float value);
// The same for a double: a value given on the command line or in a file,
// printed back as given (1.0000001, not 1.00000).
std::string shortest_double(double value);
