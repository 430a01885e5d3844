// SPDX-License-Identifier: Apache-2.0
// Directional, spot and point lights, checked and placed.
#include "caustics/gltf_lights.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "caustics/gltf_refusal.h"
#include "glass/angle.h"
#include "standin/quoted.h"

namespace {

// A right angle written as a 32-bit float lies 4.4e-8 above pi/2, as an
// editor's widest spot exports it: anything within a float's rounding of
// pi/2 is taken as pi/2.
double within_rounding_of_right_angle(double angle) {
    // The step is 1/8388608, about 1.2e-7, so an excess of 4.4e-8 is pulled back to pi/2. An angle
    // of 1.5708 is about 3.7e-6 over, stays as it is, and fails the cone check in light_from.
    const double float_step = 1.0 / (1 << 23);  // a float's spacing from 1 to 2
    return angle > kPi / 2 && angle - kPi / 2 <= float_step ? kPi / 2 : angle;
}

}  // namespace

// The light a node places, or -1.
int node_light(const tinygltf::Model& model, const tinygltf::Node& node, int node_index) {
    auto it = node.extensions.find("KHR_lights_punctual");
    if (it == node.extensions.end())
        return -1;
    const tinygltf::Value& light = it->second.Get("light");
    // As a double, the index is compared with the number of lights before the cast, so a huge
    // value is refused and not converted. With 2 lights only 0 and 1 pass; a missing or
    // non-numeric value becomes -1 and is refused.
    double index = light.IsNumber() ? light.GetNumberAsDouble() : -1.0;
    if (!(index >= 0.0) || index != std::floor(index) ||
        index >= static_cast<double>(model.lights.size()))
        refuse("node " + std::to_string(node_index) + " names a light that does not exist");
    return static_cast<int>(index);
}

Light light_from(const tinygltf::Light& l, int index, const Mat4& world) {
    std::string name = "light " + std::to_string(index);
    Light out;
    out.index = index;
    // The position of the name found becomes the LightKind below, so kLightTypeNames and the enum
    // must keep the same order.
    const auto* kind = std::find(std::begin(kLightTypeNames), std::end(kLightTypeNames), l.type);
    if (kind == std::end(kLightTypeNames))
        refuse(name + " is of type " + quoted_input(l.type) +
               ": only directional, spot and point are supported");
    out.kind = static_cast<LightKind>(kind - std::begin(kLightTypeNames));
    // A light without a color keeps the default of Light. The size is tested before the elements
    // are indexed, and finiteness separately, because NaN is neither below 0 nor above 1.
    if (!l.color.empty()) {
        if (l.color.size() != 3 || !all_finite(l.color) ||
            std::any_of(l.color.begin(), l.color.end(),
                        [](double c) { return c < 0.0 || c > 1.0; }))
            refuse(name + " has a color that is not 3 numbers from 0 to 1");
        out.colour = {l.color[0], l.color[1], l.color[2]};
    }
    if (!std::isfinite(l.intensity) || l.intensity < 0.0)
        refuse(name + " has intensity " + shortest(l.intensity) +
               ", not a finite number of at least 0");
    out.intensity = l.intensity;
    // Zero passes, since tinygltf leaves it there when the file gives no range.
    if (!std::isfinite(l.range) || l.range < 0.0)
        refuse(name + " has range " + shortest(l.range) + ", not a positive number");
    out.range = l.range;
    if (out.kind == LightKind::spot) {
        // The rounded angles are checked and used, while the refusal prints the file's own
        // numbers.
        double inner = within_rounding_of_right_angle(l.spot.innerConeAngle);
        double outer = within_rounding_of_right_angle(l.spot.outerConeAngle);
        // Cones that meet give a hard-edged spot.
        if (!(inner >= 0.0 && inner <= outer && outer > 0.0 && outer <= kPi / 2))
            refuse(name + " has cone angles inner " + shortest(l.spot.innerConeAngle) +
                   " and outer " + shortest(l.spot.outerConeAngle) +
                   ", which are not 0 <= inner <= outer <= pi/2 with outer above 0");
        out.cone = spot_cone(inner, outer);
    }
    out.position = transform_point(world, {0, 0, 0});
    // A punctual light shines along its node's local -Z. The result carries the node's scale, so
    // its length is tested before it is normalized: too large a scale makes it infinite, and a
    // zero one leaves nothing to normalize.
    Vec3 direction = transform_direction(world, {0, 0, -1});
    if (!finite(out.position) || !std::isfinite(length(direction)))
        refuse(name + "'s node places it nowhere or points it nowhere");
    if (!(length(direction) > 0.0) && out.kind != LightKind::point)
        refuse(name +
               "'s node has a scale of 0 along the way it shines, which leaves it no "
               "direction");
    // Only a point light gets here without a direction, as the others were refused above. It takes
    // -Z so that normalize does not divide by zero.
    if (!(length(direction) > 0.0))
        direction = {0, 0, -1};
    out.direction = normalize(direction);
    return out;
}
