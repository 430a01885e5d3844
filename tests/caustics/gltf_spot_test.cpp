// SPDX-License-Identifier: Apache-2.0
// Spots at their limits, as editors export them: cones that meet, and a
// right angle written as a 32-bit float.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "glass/angle.h"
#include "tests/caustics/gltf_fixture.h"

using nlohmann::json;

namespace {

// A spot at the origin shining down -Z, of the given cone angles.
GltfFixture spot(double inner, double outer) {
    GltfFixture f;
    f.add_node({{"mesh", f.add_mesh(f.add_vec3_accessor({0, 0, -1, 1, 0, -1, 0, 1, -1}))}});
    f.doc["extensions"]["KHR_lights_punctual"]["lights"] = {
        {{"type", "spot"}, {"spot", {{"innerConeAngle", inner}, {"outerConeAngle", outer}}}}};
    f.add_node({{"extensions", {{"KHR_lights_punctual", {{"light", 0}}}}}});
    return f;
}

// The unit direction at angle from the spot's axis.
Vec3 at_angle(double angle) {
    return {std::sin(angle), 0, -std::cos(angle)};
}

}  // namespace

TEST(GltfSpot, ConesThatMeetGiveAHardEdge) {
    Scene scene = load_fixture(spot(0.5, 0.5));
    ASSERT_EQ(scene.lights.size(), 1u);
    const Light& light = scene.lights[0];
    EXPECT_EQ(light.cone.inner, 0.5);
    EXPECT_EQ(light.cone.outer, 0.5);
    EXPECT_EQ(light.cone_falloff(at_angle(0.0)), 1.0);
    EXPECT_EQ(light.cone_falloff(at_angle(0.499)), 1.0);
    EXPECT_EQ(light.cone_falloff(at_angle(0.501)), 0.0);
}

// pi/2 as a float is 1.5707963705062866, 4.4e-8 above it: taken as pi/2,
// for both angles; an angle a float's step past that is still refused.
TEST(GltfSpot, TakesARightAngleWrittenAsAFloatAsOne) {
    const double float_right_angle = static_cast<float>(kPi / 2);
    ASSERT_GT(float_right_angle, kPi / 2);
    for (double inner : {0.0, float_right_angle}) {
        Scene scene = load_fixture(spot(inner, float_right_angle));
        ASSERT_EQ(scene.lights.size(), 1u);
        EXPECT_EQ(scene.lights[0].cone.outer, kPi / 2);
        EXPECT_EQ(scene.lights[0].cone.inner, inner == 0.0 ? 0.0 : kPi / 2);
    }
    std::string message = refusal(spot(0.0, 1.5708));
    EXPECT_NE(message.find("light 0 has cone angles inner 0 and outer 1.5708, which are not"),
              std::string::npos)
        << message;
}

TEST(GltfSpot, RefusalNamesTheLightAndBothAngles) {
    const struct {
        double inner, outer;
        const char* values;
    } cases[] = {
        {0.5, 0.4, "inner 0.5 and outer 0.4"},
        {-0.1, 0.4, "inner -0.1 and outer 0.4"},
        {0.0, 0.0, "inner 0 and outer 0"},
        {0.1, 2.0, "inner 0.1 and outer 2"},
    };
    for (const auto& c : cases) {
        std::string message = refusal(spot(c.inner, c.outer));
        EXPECT_NE(message.find(std::string("light 0 has cone angles ") + c.values +
                               ", which are not 0 <= inner <= outer <= pi/2"),
                  std::string::npos)
            << message;
    }
}

// Between the cones the share is the square of a ramp linear in the cosine,
// 1 from the inner cone in and 0 from the outer one out, to the bit: across
// the ramp, at both of its ends and a unit either side of them.
TEST(GltfSpot, FalloffIsTheSquaredRampOfTheCosine) {
    Light light;
    light.kind = LightKind::spot;
    light.cone = spot_cone(0.3, 0.6);
    const double spread = light.cone.cos_inner - light.cone.cos_outer;
    const auto ramp_squared = [&](double cosine) {
        const double ramp =
            std::fmin(std::fmax((cosine - light.cone.cos_outer) / spread, 0.0), 1.0);
        return ramp * ramp;
    };
    std::vector<double> cosines = {1.0, 0.0, -1.0};
    for (const double edge : {light.cone.cos_inner, light.cone.cos_outer}) {
        cosines.insert(cosines.end(), {edge, std::nextafter(edge, 0.0), std::nextafter(edge, 2.0)});
    }
    for (int k = 0; k <= 100; ++k) {
        cosines.push_back(std::cos(0.2 + 0.5 * k / 100.0));
    }
    for (const double c : cosines) {
        // A direction whose dot with the axis (0, 0, -1) is exactly c.
        const Vec3 towards{std::sqrt(std::fmax(0.0, 1.0 - c * c)), 0.0, -c};
        ASSERT_EQ(dot(light.direction, towards), c);
        EXPECT_EQ(light.cone_falloff(towards), ramp_squared(c)) << c;
    }
}
