// SPDX-License-Identifier: Apache-2.0
// How wide a fan of light is: the luminance that leaves the prism, binned by
// deviation, and the angle that holds its middle share.
#pragma once

#include <cstdint>
#include <vector>

// Even bins of deviation, in radians; a deviation outside falls in the end bin
// on its side.
struct AngleBins {
    double first;  // the lower edge of bin 0
    double width;
    int count;
};

// 2^16 bins, about an arcsecond each over a fan of several degrees: from
// `lo` to `hi` with a margin of half a degree each side.
AngleBins angle_bins(double lo, double hi);
int angle_bin(const AngleBins& bins, double deviation);

// The luminance of linear sRGB, in the weights of its primaries.
double luminance(double r, double g, double b);

// The luminance is summed in fixed point, so that the sums are exact and do
// not depend on the threads' merge.
constexpr double kLuminanceFixedPoint = 0x1p24;

// The angle between the deviations below which lie (1 - share) / 2 and
// (1 + share) / 2 of the binned luminance, linear within a bin; NaN when
// nothing was binned.
double middle_spread(const AngleBins& bins, const std::vector<int64_t>& luminance, double share);
