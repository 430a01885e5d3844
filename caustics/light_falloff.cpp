// SPDX-License-Identifier: Apache-2.0
#include "caustics/light_falloff.h"

#include <algorithm>
#include <cmath>

#include "caustics/portable_trig.h"

namespace {

// Keeps a spot whose two cones meet from dividing by zero: its edge is then
// a step within this much of the cosine.
constexpr double kLeastConeSpread = 0.001;

}  // namespace

double spot_falloff(const Light& light, Vec3 towards) {
    if (light.kind != LightKind::spot) {
        return 1.0;
    }
    const double cos_outer = portable_cos(light.outer_cone);
    const double scale =
        1.0 / std::max(kLeastConeSpread, portable_cos(light.inner_cone) - cos_outer);
    const double ramp = std::clamp((dot(light.direction, towards) - cos_outer) * scale, 0.0, 1.0);
    return ramp * ramp;
}

double range_falloff(const Light& light, double distance) {
    if (!(light.range > 0.0)) {
        return 1.0;
    }
    const double ratio = distance / light.range;
    return std::clamp(1.0 - ratio * ratio * ratio * ratio, 0.0, 1.0);
}
