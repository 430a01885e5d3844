// SPDX-License-Identifier: Apache-2.0
// Every photon ends in exactly one outcome, and each outcome is counted where
// the scene or the shader sends photons to it: a glass ball over a table,
// changed one way for each outcome.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "caustics/scene_bounds.h"
#include "glass/angle.h"
#include "standin/host_seam.h"
#include "tests/caustics/pass_fixture.h"
#include "tests/support/load_or_abort.h"

namespace {

constexpr uint64_t kPhotons = 40000;

const ShaderLibrary& bound(const char* path) {
    static std::vector<std::pair<std::string, ShaderLibrary>> loaded;
    for (const auto& entry : loaded) {
        if (entry.first == path) {
            return entry.second;
        }
    }
    ShaderLibrary library = load_or_abort(path);
    library.set_module_handle(standin_self_module());
    loaded.emplace_back(path, library);
    return loaded.back().second;
}

struct Case {
    const char* name;
    const char* library;
    bool table;
    bool plate;  // an opaque plate between the light and the ball
    irisfan_params glass;
    int max_glass_hits;
    PhotonOutcome expected;  // the outcome of (nearly) every photon that meets the ball
    double share;            // of those photons
    double range = 0.0;      // the light's
};

TEST(PhotonOutcomes, EachPhotonEndsOnceWhereItShould) {
    const irisfan_params crown = {1.5f, 1.53f, 0, 0, 0};
    // With boost_cyan -3 the factor is below 0 for t from 7/15 to 11/15.
    const irisfan_params dimmed = {1.5f, 1.53f, 0, -3, 0};
    const Case cases[] = {
        {"through the ball onto the table", IRISFAN_LIBRARY_PATH, true, false, crown, 16,
         PhotonOutcome::landed, 1.0},
        {"nothing beneath", IRISFAN_LIBRARY_PATH, false, false, crown, 16,
         PhotonOutcome::left_scene, 1.0},
        {"a plate in the way", IRISFAN_LIBRARY_PATH, true, true, crown, 16, PhotonOutcome::absorbed,
         1.0},
        {"one glass hit allowed", IRISFAN_LIBRARY_PATH, true, false, crown, 1,
         PhotonOutcome::stopped_at_bound, 1.0},
        {"negative energy", IRISFAN_LIBRARY_PATH, true, false, dimmed, 16,
         PhotonOutcome::bad_energy, 4.0 / 15.0},
        // Sends the photon on unchanged along no direction at all.
        {"null shader", NULL_SHADER_PATH, true, false, crown, 16, PhotonOutcome::other, 1.0},
        // Refracts with both indices 1: straight through.
        {"host-calls floor", HOST_CALLS_FLOOR_PATH, true, false, crown, 16, PhotonOutcome::landed,
         1.0},
        // The light's range ends below the ball, 1.25 away, and above the
        // table, 2 away: the photons reach it with no light left.
        {"a range that ends over the table", IRISFAN_LIBRARY_PATH, true, false, crown, 16,
         PhotonOutcome::beyond_range, 1.0, 1.6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        const uint32_t white = add_diffuse(&scene, {1, 1, 1});
        if (c.table) {
            add_table(&scene, 0.0, 4.0, white);
        }
        if (c.plate) {
            add_quad(&scene, {-1, -1, 1.5}, {2, 0, 0}, {0, 2, 0}, white);
        }
        add_sphere(&scene, {0, 0, 1}, 0.25, 24, add_glass(&scene));
        scene.lights.push_back(point_light({0, 0, 2}, 10.0));
        scene.lights.back().range = c.range;
        PassCase settings = settings_for(scene, c.glass, kPhotons);
        settings.max_glass_hits = c.max_glass_hits;
        const PhotonPassResult result = run_pass(scene, settings, bound(c.library));
        ASSERT_EQ(result.emitted, kPhotons);
        ASSERT_EQ(outcome_total(result), kPhotons);
        // The photons aimed past the mesh's edge, within the ball's bounding
        // cone, meet the table before any glass; with a plate or no table
        // there are none to tell apart.
        const uint64_t missed = c.table && !c.plate ? outcome(result, PhotonOutcome::absorbed) : 0;
        ASSERT_LT(missed, kPhotons / 50);
        const double met_glass = static_cast<double>(kPhotons - missed);
        const double count = static_cast<double>(outcome(result, c.expected));
        if (c.share < 1.0) {
            // The negative energies fall in a range of the stratified
            // spectrum position: their count is the range's share of the
            // photons.
            EXPECT_NEAR(count, met_glass * c.share, 0.005 * met_glass);
        } else {
            // A few photons glance off the ball's rim and leave the scene.
            EXPECT_GE(count, 0.995 * met_glass);
        }
    }
}

// A spot whose cone misses the glass's bounding sphere, or a light whose
// range ends before it, sends no photon, so that a light for the room alone
// (one lighting a backdrop, say) takes nothing from the caustics: the pass is
// the one without it, byte for byte, while one that only reaches the sphere
// still takes its share. Each says why it sends none.
TEST(PhotonOutcomes, ALightThatCannotReachTheGlassSendsNone) {
    Scene scene;
    add_table(&scene, 0.0, 4.0, add_diffuse(&scene, {1, 1, 1}));
    add_sphere(&scene, {0, 0, 1}, 0.25, 24, add_glass(&scene));
    scene.lights.push_back(point_light({0, 0, 2}, 10.0));
    const irisfan_params crown = {1.5f, 1.53f, 0, 0, 0};
    const PhotonPassResult alone = run_pass(scene, settings_for(scene, crown, kPhotons));
    // From (2, 0, 1), the ball's sphere subtends asin(0.25 / 2) on either
    // side of the way to it (-x).
    const double sphere = std::asin(0.25 / 2.0);
    const auto spot = [](Vec3 direction, double outer) {
        return spot_light({2, 0, 1}, direction, 10.0, outer / 2, outer);
    };
    // 2 from the ball's centre, 1.75 from its sphere.
    const auto ranged = [](double range) {
        Light light = point_light({2, 0, 1}, 10.0);
        light.range = range;
        return light;
    };
    struct Case {
        const char* name;
        Light light;
        GlassMiss miss;
    } cases[] = {
        {"turned right away", spot({1, 0, 0}, 0.5), GlassMiss::cone_misses},
        {"down, just short of it", spot({0, 0, -1}, kPi / 2 - sphere - 0.01),
         GlassMiss::cone_misses},
        {"down, just reaching it", spot({0, 0, -1}, kPi / 2 - sphere + 0.01), GlassMiss::none},
        {"a range just short of it", ranged(1.74), GlassMiss::range_ends_short},
        {"a range just reaching it", ranged(1.76), GlassMiss::none},
    };
    Sphere glass;
    ASSERT_TRUE(glass_bounds(scene, &glass));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.light.emitter(glass, scene_bounds(scene)).miss, c.miss);
        Scene lit = scene;
        lit.lights.push_back(c.light);
        const PhotonPassResult both = run_pass(lit, settings_for(lit, crown, kPhotons));
        const bool same = both.photons.size() == alone.photons.size() &&
                          std::memcmp(both.photons.data(), alone.photons.data(),
                                      alone.photons.size() * sizeof(StoredPhoton)) == 0;
        EXPECT_EQ(same, c.miss != GlassMiss::none);
    }
}

}  // namespace
