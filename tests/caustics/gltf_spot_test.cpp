// SPDX-License-Identifier: Apache-2.0
// Spots at their limits, as editors export them: cones that meet, and a
// right angle written as a 32-bit float.
#include <gtest/gtest.h>

#include <cmath>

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
