// SPDX-License-Identifier: Apache-2.0
#include "caustics/light_falloff.h"

#include <algorithm>
#include <cmath>

#include "caustics/portable_trig.h"

double spot_falloff(const Light& light, Vec3 towards) {
    if (light.kind != LightKind::spot) {
        return 1.0;
    }
    const double cos_outer = portable_cos(light.outer_cone);
    const double spread = portable_cos(light.inner_cone) - cos_outer;
    const double from_edge = dot(light.direction, towards) - cos_outer;
    // Cones that meet give a hard edge. (A floor on the spread, as real-time
    // renderers keep, would dim a spot a few milliradians wide a millionfold.)
    if (!(spread > 0.0)) {
        return from_edge > 0.0 ? 1.0 : 0.0;
    }
    const double ramp = std::clamp(from_edge / spread, 0.0, 1.0);
    return ramp * ramp;
}

double range_falloff(const Light& light, double distance) {
    if (!(light.range > 0.0)) {
        return 1.0;
    }
    const double ratio = distance / light.range;
    return std::clamp(1.0 - ratio * ratio * ratio * ratio, 0.0, 1.0);
}
