// SPDX-License-Identifier: Apache-2.0
// How different two colours look: CIEDE2000, the CIE's colour difference
// formula of 2000, on L*a*b*. About 1 is the least difference an eye sees
// side by side.
#pragma once

#include "glass/cielab.h"

// Delta E 00 under the reference conditions (the weights kL = kC = kH = 1).
// Symmetric, and 0 only for equal colours.
double delta_e00(const Lab& first, const Lab& second);
