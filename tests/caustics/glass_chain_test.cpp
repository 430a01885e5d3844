// SPDX-License-Identifier: Apache-2.0
// The shader tells entering from leaving by the photon's own chain of
// states, so the host must chain them as a host does: through two pieces of
// one glass, through two glasses, and after a total internal reflection
// (which passes no surface). A narrow spot's photons must land where the
// test's own trace of its ray, surface by surface, puts them, the library's
// and the spectral reference's alike.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "glass/angle.h"
#include "tests/caustics/cross_section.h"
#include "tests/caustics/pass_fixture.h"

namespace {

constexpr double kPixel = 0.001;

struct Case {
    const char* name;
    Ray2 beam;
    // Builds the glass (the table is added for it) and returns the index of
    // each glass material, in order.
    std::function<std::vector<float>(Scene*, std::vector<uint32_t>*)> build;
    // The test's own trace of the beam's ray from its start to the table.
    std::function<Ray2(const Ray2&)> trace;
};

// Two level slabs, one over the other, their faces at these heights.
constexpr double kSlabs[2][2] = {{0.7, 0.6}, {0.4, 0.3}};

void add_slabs(Scene* scene, uint32_t upper, uint32_t lower) {
    add_box(scene, {-1, -1, kSlabs[0][1]}, {1, 1, kSlabs[0][0]}, upper);
    add_box(scene, {-1, -1, kSlabs[1][1]}, {1, 1, kSlabs[1][0]}, lower);
}

Ray2 through_slabs(Ray2 ray, double n_upper, double n_lower) {
    const double n[2] = {n_upper, n_lower};
    for (int k = 0; k < 2; ++k) {
        const double top[2][2] = {{0, kSlabs[k][0]}, {1, kSlabs[k][0]}};
        const double bottom[2][2] = {{0, kSlabs[k][1]}, {1, kSlabs[k][1]}};
        ray = refract_at(ray, top[0], top[1], 1.0, n[k]);
        ray = refract_at(ray, bottom[0], bottom[1], n[k], 1.0);
    }
    return ray;
}

// A right-angled prism, its legs on x = 0 and z = 0.5, its hypotenuse
// facing up and right: light entering the upright leg meets the hypotenuse
// beyond the critical angle and goes down and out through the lower leg.
constexpr double kLegCorner[2] = {0.0, 0.5};
constexpr double kTop[2] = {0.0, 0.7};
constexpr double kFoot[2] = {0.2, 0.5};

TEST(GlassChain, PhotonsEnterAndLeaveByTheirOwnHistory) {
    const Case cases[] = {
        {"two slabs of one glass",
         {-0.4, 1.0, radians(-60)},
         [](Scene* scene, std::vector<uint32_t>* glass) {
             glass->push_back(add_glass(scene));
             add_slabs(scene, glass->at(0), glass->at(0));
             return std::vector<float>{1.5f};
         },
         [](const Ray2& ray) { return through_slabs(ray, 1.5, 1.5); }},
        {"two slabs of two glasses",
         {-0.4, 1.0, radians(-60)},
         [](Scene* scene, std::vector<uint32_t>* glass) {
             glass->push_back(add_glass(scene));
             glass->push_back(add_glass(scene));
             add_slabs(scene, glass->at(0), glass->at(1));
             return std::vector<float>{1.5f, 1.8f};
         },
         [](const Ray2& ray) { return through_slabs(ray, 1.5, 1.8); }},
        {"total internal reflection",
         {-0.5, 0.6 + 0.5 * std::tan(radians(3)), radians(-3)},
         [](Scene* scene, std::vector<uint32_t>* glass) {
             glass->push_back(add_glass(scene));
             add_prism(scene, kLegCorner, kTop, kFoot, 0.2, glass->at(0));
             return std::vector<float>{1.5f};
         },
         [](const Ray2& ray) {
             const Ray2 inside = refract_at(ray, kLegCorner, kTop, 1.0, 1.5);
             // Beyond the critical angle at the hypotenuse, whose normal is at
             // 45 degrees: the scene is what it claims.
             EXPECT_GT(std::sin(std::fabs(inside.angle - radians(45))), 1.0 / 1.5);
             const Ray2 down = reflect_at(inside, kTop, kFoot);
             return refract_at(down, kLegCorner, kFoot, 1.5, 1.0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        add_table(&scene, 0.0, 5.0, add_diffuse(&scene, {1, 1, 1}));
        std::vector<uint32_t> glass;
        const std::vector<float> indices = c.build(&scene, &glass);
        const Vec3 start{c.beam.x, 0, c.beam.z};
        const Vec3 along{std::cos(c.beam.angle), 0, std::sin(c.beam.angle)};
        scene.lights.push_back(spot_light(start, along, 10.0, radians(0.05), radians(0.1)));
        PassCase settings = settings_for(scene, {1, 1, 0, 0, 0}, 20000);
        for (size_t k = 0; k < glass.size(); ++k) {
            settings.glass.params[glass[k]] = {indices[k], indices[k], 0, 0, 0};
            settings.glass.dispersions[glass[k]] = gltf_dispersion(indices[k], 0.0);
        }
        // The spectral reference keeps its own chain of the glasses it is
        // in: glass of no dispersion sends its photons of every wavelength
        // where the library's go.
        for (const bool spectral : {false, true}) {
            SCOPED_TRACE(spectral ? "spectral" : "library");
            settings.pass.spectral = spectral;
            const PhotonPassResult result = run_pass(scene, settings);
            ASSERT_GT(outcome(result, PhotonOutcome::landed), 19900u);
            double sum = 0.0;
            for (const StoredPhoton& photon : result.photons) {
                sum += photon_position(photon).x;
            }
            EXPECT_NEAR(sum / result.photons.size(), landing_on_table(c.trace(c.beam)), kPixel);
        }
    }
}

}  // namespace
