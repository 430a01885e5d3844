// SPDX-License-Identifier: Apache-2.0
#include "prism/fan_spread.h"

#include <algorithm>
#include <cmath>

#include "glass/angle.h"
#include "prism/vec2.h"

// The margin also keeps the width above zero when lo equals hi, so angle_bin can divide by it.
AngleBins angle_bins(double lo, double hi) {
    const double margin = radians(0.5);
    AngleBins bins{};
    bins.count = 1 << 16;
    bins.first = lo - margin;
    bins.width = (hi - lo + 2.0 * margin) / bins.count;
    return bins;
}

// The clamp has to come before the cast, because converting a double outside int's range is
// undefined.
int angle_bin(const AngleBins& bins, double deviation) {
    const double position = std::floor((deviation - bins.first) / bins.width);
    // Clamped in double, where a NaN goes to bin 0.
    return position >= bins.count - 1 ? bins.count - 1
           : position > 0.0           ? static_cast<int>(position)
                                      : 0;
}

double luminance(double r, double g, double b) {
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}

namespace {

// The deviation below which `fraction` of the total lies.
double quantile(const AngleBins& bins, const std::vector<int64_t>& luminance, double total,
                double fraction) {
    const double wanted = fraction * total;
    double below = 0.0;
    for (int k = 0; k < bins.count; ++k) {
        const double here = static_cast<double>(luminance[static_cast<size_t>(k)]);
        // Empty bins are passed over, which also keeps the division below from a zero. With bins
        // of 10 and 30 and fraction 0.5, wanted is 20, so the result lies (20 - 10) / 30, a third
        // of the way into bin 1.
        if (here > 0.0 && below + here >= wanted) {
            return bins.first + bins.width * (k + (wanted - below) / here);
        }
        below += here;
    }
    return bins.first + bins.width * bins.count;
}

}  // namespace

double middle_spread(const AngleBins& bins, const std::vector<int64_t>& luminance, double share) {
    double total = 0.0;
    for (int64_t l : luminance) {
        total += static_cast<double>(l);
    }
    // Without this, both quantiles would run to the top edge and an empty fan would report a width
    // of 0.
    if (!(total > 0.0)) {
        return NAN;
    }
    // A share of 0.9 takes the quantiles at 0.95 and 0.05.
    return quantile(bins, luminance, total, (1.0 + share) / 2.0) -
           quantile(bins, luminance, total, (1.0 - share) / 2.0);
}
