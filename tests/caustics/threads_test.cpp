// SPDX-License-Identifier: Apache-2.0
// Whatever runs on many threads gives the same bytes on one thread, on three
// and on eight: the hierarchy's hits read from every thread at once, the
// photon pass (each photon draws from its own stream and the threads' photons
// are merged in photon order, whichever chunk ends first), and the camera's
// view with the passes gathered at it (each row and run of points worked by
// one thread). Each case's bytes from another seed differ, so that the
// comparison can fail.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "caustics/camera_pass.h"
#include "caustics/caustic_gather.h"
#include "caustics/parallel_items.h"
#include "tests/caustics/pass_fixture.h"

namespace {

// Two lights, two glass objects of different glass, one inside the other's
// light: photons of both lights, through one glass or both.
struct TwoGlassScene {
    Scene scene;
    uint32_t flint;
    TwoGlassScene() {
        add_table(&scene, 0.0, 4.0, add_diffuse(&scene, {1, 1, 1}));
        add_sphere(&scene, {0, 0, 0.5}, 0.2, 24, add_glass(&scene));
        flint = add_glass(&scene);
        add_box(&scene, {-0.3, -0.3, 0.1}, {0.3, 0.3, 0.15}, flint);
        scene.lights.push_back(point_light({0.2, 0.1, 1.5}, 30.0));
        scene.lights.push_back(spot_light({-1, 0, 1}, {1, 0, -0.6}, 80.0, 0.05, 0.2));
    }
};

template <class T>
void append_bytes(std::string* bytes, const std::vector<T>& items) {
    bytes->append(reinterpret_cast<const char*>(items.data()), items.size() * sizeof(T));
}

// Random rays at the scene's glass, a hundred to an item.
std::string hierarchy_hits(unsigned threads, uint64_t seed) {
    const TwoGlassScene s;
    const Bvh bvh = build_bvh(s.scene.triangles);
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::vector<Ray> rays;
    for (int i = 0; i < 20000; ++i) {
        const Vec3 origin{unit(rng) * 2.0, unit(rng) * 2.0, 1.0 + unit(rng)};
        const Vec3 target{unit(rng) * 0.3, unit(rng) * 0.3, 0.3 + unit(rng) * 0.3};
        rays.push_back({origin, normalize(target - origin)});
    }
    // Each hit's figures, with no padding between them.
    std::vector<double> hits(rays.size() * 4, -1.0);
    for_each_item(rays.size() / 100, threads, [&](uint64_t item) {
        for (size_t i = item * 100; i < item * 100 + 100; ++i) {
            Hit hit;
            if (nearest_hit(bvh, rays[i], 1e-9, 1e30, &hit)) {
                const double figures[4] = {hit.distance, static_cast<double>(hit.triangle), hit.u,
                                           hit.v};
                std::copy(figures, figures + 4, hits.begin() + static_cast<ptrdiff_t>(i * 4));
            }
        }
    });
    std::string bytes;
    append_bytes(&bytes, hits);
    return bytes;
}

std::string photon_pass(unsigned threads, uint64_t seed, bool spectral) {
    const TwoGlassScene s;
    PassCase settings = settings_for(s.scene, {1.5f, 1.56f, 1.0f, 0.5f, 2.0f}, 120000, threads);
    settings.glass.params[s.flint] = {1.6f, 1.68f, 0.0f, 0.0f, 0.0f};
    settings.glass.dispersions[s.flint] = gltf_dispersion(1.62, 0.8);
    settings.pass.spectral = spectral;
    settings.pass.seed = seed;
    const PhotonPassResult result = run_pass(s.scene, settings);
    EXPECT_GT(result.photons.size(), 50000u);
    std::string bytes;
    append_bytes(&bytes, result.photons);
    bytes.append(reinterpret_cast<const char*>(result.outcomes), sizeof result.outcomes);
    return bytes;
}

// The glass seen from every side, so that rays branch at every face; two
// passes of photons on the table, the first within 0.3 at most.
std::string camera_view(unsigned threads, uint64_t seed) {
    TwoGlassScene s;
    Camera& eye = s.scene.camera;
    eye.position = {0.5, -0.7, 0.9};
    eye.forward = normalize(Vec3{0, 0, 0.35} - eye.position);
    eye.up = normalize(cross(cross(eye.forward, {0, 0, 1}), eye.forward));
    const SceneGlass glass = uniform_glass(s.scene, clear_glass(), 1.5);
    const RenderContext context = make_render_context(s.scene, glass, nullptr);
    const CameraView view = trace_camera_view(context, {40, 30, 2, threads, {}});
    // The glass split some pixels' rays into more branches.
    std::vector<int> points_seen(view.direct.size(), 0);
    for (const VisiblePoint& point : view.points) {
        ++points_seen[point.pixel];
    }
    EXPECT_GT(std::count_if(points_seen.begin(), points_seen.end(), [](int n) { return n > 1; }),
              50);
    CausticEstimate estimate = start_caustic_estimate(view, 0.3);
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> unit(-3.0, 3.0);
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<StoredPhoton> photons;
        for (int i = 0; i < 20000; ++i) {
            photons.push_back(store_photon({unit(random), unit(random), 0.0}, {1e-4, 2e-4, 3e-4},
                                           {0, 0, 1}, normalize(Vec3{0.2, 0.1, -1})));
        }
        gather_pass(view, build_photon_map(photons), threads, &estimate);
    }
    std::string bytes;
    append_bytes(&bytes, view.direct);
    append_bytes(&bytes, view.room);
    append_bytes(&bytes, view.points);
    append_bytes(&bytes, estimate.points);
    return bytes;
}

TEST(Threads, SameBytesOnOneThreeAndEightThreads) {
    struct Case {
        const char* name;
        std::function<std::string(unsigned threads, uint64_t seed)> run;
    };
    const Case cases[] = {
        {"the hierarchy's nearest hits", hierarchy_hits},
        {"the library's photon pass",
         [](unsigned threads, uint64_t seed) { return photon_pass(threads, seed, false); }},
        {"the spectral photon pass",
         [](unsigned threads, uint64_t seed) { return photon_pass(threads, seed, true); }},
        {"the camera's view, two passes gathered", camera_view},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string one = c.run(1, 1);
        ASSERT_FALSE(one.empty());
        for (unsigned threads : {3u, 8u}) {
            EXPECT_TRUE(one == c.run(threads, 1)) << threads << " threads";
        }
        EXPECT_FALSE(one == c.run(1, 2));
    }
}

}  // namespace
