// SPDX-License-Identifier: Apache-2.0
// The classes of hostile host data that the sweep, the differential test and
// the fuzzer's corpus draw on: every class of 32-bit float, every class of
// draw a host may return, and every class of ray type.
#pragma once

#include <cstdint>
#include <vector>

// One of each class of float and its negative: zeros, subnormals, the smallest
// normal, 1, the largest finite, infinities, quiet NaNs with and without a
// payload, and a signalling NaN with one.
std::vector<float> float_classes();

// Below 0, 0, each threshold of the ramp with its two neighbouring doubles, 1,
// above 1, infinities and NaNs with payloads.
std::vector<double> draw_classes();

// The transmissions 13 to 15, their neighbours, and the 32-bit extremes with
// theirs.
std::vector<int32_t> ray_type_classes();
