// SPDX-License-Identifier: Apache-2.0
// The camera's split of an eye ray at glass, at oblique incidence, where
// Fresnel's s and p terms differ: one ray meets a pane of glass at a known
// angle and sees, by reflection alone, a wall under a light of known lux.
// The pane's own share of the wall's radiance is the reflectance, worked out
// here from the textbook formula.
#include <gtest/gtest.h>

#include <cmath>

#include "caustics/camera_pass.h"
#include "glass/angle.h"
#include "tests/caustics/hand_built_scenes.h"
#include "tests/caustics/pass_fixture.h"

namespace {

// Unpolarised reflectance of light going from index n1 to n2 at angle
// `incidence` to the normal: the mean of the s and p terms, 1 past the
// critical angle.
double reflectance(double incidence, double n1, double n2) {
    const double cos_i = std::cos(incidence);
    const double sin_t = n1 / n2 * std::sin(incidence);
    if (sin_t >= 1.0) {
        return 1.0;
    }
    const double cos_t = std::sqrt(1.0 - sin_t * sin_t);
    const double r_s = (n1 * cos_i - n2 * cos_t) / (n1 * cos_i + n2 * cos_t);
    const double r_p = (n2 * cos_i - n1 * cos_t) / (n2 * cos_i + n1 * cos_t);
    return 0.5 * (r_s * r_s + r_p * r_p);
}

TEST(Fresnel, TheFormulaByHand) {
    // At 60 degrees on n = 1.5: sin t = 0.57735, cos t = 0.81650; r_s =
    // (0.5 - 1.22474) / (0.5 + 1.22474) = -0.42021, r_p = (0.75 - 0.81650) /
    // (0.75 + 0.81650) = -0.04245; R = (0.17657 + 0.00180) / 2 = 0.0892.
    EXPECT_NEAR(reflectance(radians(60.0), 1.0, 1.5), 0.0892, 5e-5);
    // Square on, both terms ((n - 1) / (n + 1))^2.
    EXPECT_NEAR(reflectance(0.0, 1.0, 1.5), 0.04, 1e-15);
}

// The radiance the camera sees in the pane at `incidence`: the pane at z = 0,
// glass of index `index`, met from its front (air to glass) or its back
// (glass to air); the reflected ray meets a white wall at x = 3 facing -x,
// which a light of 2 lux travelling along +x meets square on. The refracted
// ray leaves the scene below the pane, and takes no direct light.
double radiance_seen_in_pane(double incidence, double index, bool from_back) {
    Scene scene;
    const uint32_t glass = add_glass(&scene);
    if (from_back) {
        add_quad(&scene, {-5, -5, 0}, {0, 10, 0}, {10, 0, 0}, glass);
    } else {
        add_quad(&scene, {-5, -5, 0}, {10, 0, 0}, {0, 10, 0}, glass);
    }
    add_quad(&scene, {3, -5, 0.01}, {0, 0, 10}, {0, 10, 0}, add_diffuse(&scene, {1, 1, 1}));
    scene.lights.push_back(directional_light({1, 0, 0}, 2.0));
    const Vec3 forward{std::sin(incidence), 0, -std::cos(incidence)};
    scene.camera.position = forward * -2.0;
    scene.camera.forward = forward;
    scene.camera.up = {std::cos(incidence), 0, std::sin(incidence)};
    const SceneGlass seen = uniform_glass(scene, clear_glass(), index);
    const RenderContext context = make_render_context(scene, seen, nullptr);
    // One pixel, one ray, straight along the camera's axis.
    const CameraView view = trace_camera_view(context, {1, 1, 1, 1, {}});
    return view.direct[0].g;
}

TEST(Fresnel, ObliqueReflectionAgainstTheFormula) {
    struct Case {
        const char* name;
        double degrees, index;
        bool from_back;
    };
    const Case cases[] = {
        {"air to glass at 60 degrees", 60.0, 1.5, false},
        {"air to glass at 30 degrees", 30.0, 1.5, false},
        {"air to glass at 75 degrees", 75.0, 1.5, false},
        {"air to diamond at 60 degrees", 60.0, 2.42, false},
        {"glass to air at 30 degrees", 30.0, 1.5, true},
        {"glass to air at 40 degrees, just short of the critical angle", 40.0, 1.5, true},
        // Past the critical angle of 41.8 degrees: all of it reflected.
        {"glass to air at 45 degrees", 45.0, 1.5, true},
        {"glass to air at 70 degrees", 70.0, 1.5, true},
    };
    const double wall = 2.0 / kPi;  // a white wall under 2 lux
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double angle = radians(c.degrees);
        const double expected =
            c.from_back ? reflectance(angle, c.index, 1.0) : reflectance(angle, 1.0, c.index);
        // The view keeps its radiance in floats.
        EXPECT_NEAR(radiance_seen_in_pane(angle, c.index, c.from_back), expected * wall,
                    1e-6 * wall);
    }
}

}  // namespace
