// SPDX-License-Identifier: Apache-2.0
#include "glass/white_balance.h"

Boosts boosts_for_white(double k) {
    // K = 1 gives magenta 8, cyan 8/3 - 1.5 = 1.167 and yellow 7.5 - 8/3 = 4.833.
    const double magenta = 10.0 * k - 2.0;
    return {10.0 * k - 2.5 - magenta / 3.0, magenta / 3.0 - 1.5, magenta};
}

Rgb mean_colour(const Boosts& boosts) {
    // Zero boosts leave 0.25, 0.40 and 0.35, which sum to 1.
    return {0.25 + boosts.yellow / 10.0 + boosts.magenta / 30.0,
            0.40 + boosts.yellow / 10.0 + boosts.cyan / 10.0,
            0.35 + boosts.cyan / 10.0 + boosts.magenta / 15.0};
}
