// SPDX-License-Identifier: Apache-2.0
// Photon i draws from its own stream and the threads' photons are merged in
// photon order, so one seed gives the same stored photons, byte for byte, on
// one thread and on eight.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/caustics/pass_fixture.h"

namespace {

bool same_bytes(const PhotonPassResult& a, const PhotonPassResult& b) {
    return a.photons.size() == b.photons.size() &&
           std::memcmp(a.photons.data(), b.photons.data(),
                       a.photons.size() * sizeof(StoredPhoton)) == 0 &&
           std::memcmp(a.outcomes, b.outcomes, sizeof a.outcomes) == 0;
}

TEST(PhotonPassThreads, SameBytesOnOneAndEightThreads) {
    // Two lights, two glass objects of different glass, one inside the other's
    // light: photons of both lights, through one glass or both.
    Scene scene;
    add_table(&scene, 0.0, 4.0, add_diffuse(&scene, {1, 1, 1}));
    add_sphere(&scene, {0, 0, 0.5}, 0.2, 24, add_glass(&scene));
    const uint32_t flint = add_glass(&scene);
    add_box(&scene, {-0.3, -0.3, 0.1}, {0.3, 0.3, 0.15}, flint);
    scene.lights.push_back(point_light({0.2, 0.1, 1.5}, 30.0));
    scene.lights.push_back(spot_light({-1, 0, 1}, {1, 0, -0.6}, 80.0, 0.05, 0.2));
    for (const bool spectral : {false, true}) {
        SCOPED_TRACE(spectral ? "spectral" : "library");
        PhotonPassSettings settings =
            settings_for(scene, {1.5f, 1.56f, 1.0f, 0.5f, 2.0f}, 120000, 1);
        settings.params[flint] = {1.6f, 1.68f, 0.0f, 0.0f, 0.0f};
        settings.dispersions[flint] = gltf_dispersion(1.62, 0.8);
        settings.spectral = spectral;
        const PhotonPassResult one = run_pass(scene, settings);
        settings.threads = 8;
        const PhotonPassResult eight = run_pass(scene, settings);
        ASSERT_GT(one.photons.size(), 50000u);
        EXPECT_TRUE(same_bytes(one, eight));
        // The comparison can fail: another seed gives other photons.
        settings.seed = 2;
        EXPECT_FALSE(same_bytes(one, run_pass(scene, settings)));
    }
}

}  // namespace
