// SPDX-License-Identifier: Apache-2.0
// A light's photometric units followed from the file to an irradiance: a
// glTF file's point and spot lights are in candela and its directional ones
// in lux, so a light of I cd one metre over the table gives it I lux, as
// direct light beside the glass and as caustic photons through glass of
// index 1, which changes nothing.
#include <gtest/gtest.h>

#include <cmath>

#include "caustics/direct_light.h"
#include "caustics/gltf_loader.h"
#include "tests/caustics/gltf_fixture.h"
#include "tests/caustics/pass_fixture.h"

using nlohmann::json;

namespace {

// The corners of the scene's triangles, three floats each, for an accessor.
std::vector<float> corners(const Scene& scene) {
    std::vector<float> xyz;
    for (const Triangle& t : scene.triangles) {
        for (const Vec3& p : t.p) {
            xyz.insert(xyz.end(),
                       {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)});
        }
    }
    return xyz;
}

// A white table at z = 0 and a slab of glass beside the point under the
// light, with the light of the file's own kind and intensity 1 m above the
// table's origin, pointing down.
Scene load_lit_table(const json& light) {
    Scene table, slab;
    add_table(&table, 0.0, 4.0, 0);
    add_box(&slab, {0.3, -0.3, 0.2}, {0.7, 0.3, 0.3}, 0);
    GltfFixture f;
    f.doc["materials"] = json::array(
        {json::object(),
         {{"extensions", {{"KHR_materials_transmission", {{"transmissionFactor", 1}}}}}}});
    f.add_node({{"mesh", f.add_mesh(f.add_vec3_accessor(corners(table)), -1, -1, 0)}});
    f.add_node({{"mesh", f.add_mesh(f.add_vec3_accessor(corners(slab)), -1, -1, 1)}});
    f.doc["extensions"]["KHR_lights_punctual"]["lights"] = json::array({light});
    f.add_node(
        {{"translation", {0, 0, 1}}, {"extensions", {{"KHR_lights_punctual", {{"light", 0}}}}}});
    return load_fixture(f);
}

TEST(LightUnits, CandelaAndLuxGiveTheirIrradiance) {
    struct Case {
        const char* name;
        json light;
        bool directional;
    };
    const Case cases[] = {
        {"point light of 20 cd", {{"type", "point"}, {"intensity", 20}}, false},
        // Its inner cone, 46 degrees, holds the slab's whole shadow.
        {"spot light of 20 cd",
         {{"type", "spot"},
          {"intensity", 20},
          {"spot", {{"innerConeAngle", 0.8}, {"outerConeAngle", 0.9}}}},
         false},
        {"directional light of 20 lux", {{"type", "directional"}, {"intensity", 20}}, true},
    };
    // The patch of the table that sees the light only through the slab.
    constexpr double kX0 = 0.5, kX1 = 0.7, kY0 = -0.1, kY1 = 0.1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Scene scene = load_lit_table(c.light);
        ASSERT_EQ(scene.lights.size(), 1u);
        ASSERT_EQ(scene.materials.size(), 2u);
        ASSERT_TRUE(scene.materials[1].glass);

        // Straight under the light, square on: E = I / d^2 at d = 1, or the
        // illuminance itself.
        const Bvh bvh = build_bvh(scene.triangles);
        EXPECT_NEAR(direct_irradiance(scene, bvh, {0, 0, 0}, {0, 0, 1}, 1e-9).g, 20.0, 1e-12);
        // Off to the side at (-1, 0): I cos / r^2 = 20 / 2^1.5.
        EXPECT_NEAR(direct_irradiance(scene, bvh, {-1, 0, 0}, {0, 0, 1}, 1e-9).g,
                    c.directional ? 20.0 : 20.0 / std::pow(2.0, 1.5), 1e-12);

        // The photons' power on the patch, over its area; expected the light's
        // irradiance, as the test states the light, averaged over the patch by
        // the midpoint rule.
        const Light light =
            c.directional ? directional_light({0, 0, -1}, 20.0) : point_light({0, 0, 1}, 20.0);
        const PhotonPassResult pass = run_pass(scene, settings_for(scene, clear_glass(), 300000));
        double power = 0.0, squares = 0.0;
        for (const StoredPhoton& photon : pass.photons) {
            const Vec3 p = photon_position(photon);
            if (p.x >= kX0 && p.x < kX1 && p.y >= kY0 && p.y < kY1) {
                const double g = photon_power(photon).g;
                power += g;
                squares += g * g;
            }
        }
        double expected = 0.0;
        constexpr int kSteps = 20;
        for (int i = 0; i < kSteps; ++i) {
            for (int j = 0; j < kSteps; ++j) {
                expected += table_irradiance(light, kX0 + (kX1 - kX0) * (i + 0.5) / kSteps,
                                             kY0 + (kY1 - kY0) * (j + 0.5) / kSteps);
            }
        }
        expected /= kSteps * kSteps;
        const double area = (kX1 - kX0) * (kY1 - kY0);
        // The photons arrive as a Poisson process: the sum of their powers
        // has the variance of the sum of their squares.
        ASSERT_GT(squares, 0.0);
        EXPECT_NEAR(power / area, expected, 4.0 * std::sqrt(squares) / area);
        EXPECT_LT(4.0 * std::sqrt(squares), 0.05 * power);
    }
}

}  // namespace
