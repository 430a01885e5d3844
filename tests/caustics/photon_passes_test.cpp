// SPDX-License-Identifier: Apache-2.0
// Passes of photons: each pass sends photons of its own, so the caustic's
// noise falls as passes are added. Under glass of index 1 the caustic is the
// light that falls through, I cos(theta) / r^2 of the point light over the
// white table's pi; the noise is how far the pixels stray from that.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "caustics/film.h"
#include "caustics/photon_passes.h"
#include "glass/angle.h"
#include "tests/caustics/pass_fixture.h"

namespace {

constexpr Vec3 kLight{0, 0, 1};
constexpr double kCandela = 20.0;

struct ClearSlabRender {
    Scene scene = clear_slab_scene(point_light(kLight, kCandela));
    SceneGlass glass;
    RenderContext context{};
    CameraView unlit;

    ClearSlabRender() {
        // The camera sees |x|, |y| < 0.2 of the table, through the slab.
        scene.camera = looking_down({0, 0, 0.8}, 2.0 * std::atan(0.2 / 0.8));
        glass = uniform_glass(scene, clear_glass(), 1.0);
        glass.dispersions.assign(scene.materials.size(), gltf_dispersion(1.0, 0.0));
        context = make_render_context(scene, glass, &bound_library());
        unlit = trace_camera_view(context, {24, 24, 1, 4, {}});
    }

    // The RMS over the pixels of the caustic's share off the light that
    // falls through, after `passes` passes of `photons` each.
    double noise(int passes, uint64_t photons) const {
        const PassesRequest request{photons, passes, 7, 4, false, 0.05, {}};
        const PassesResult result = run_photon_passes(context, unlit, request);
        const std::vector<Rgb> caustic = caustic_radiance(unlit, result.caustic);
        double sum = 0.0;
        for (const VisiblePoint& point : unlit.points) {
            const double expected = table_irradiance(point_light(kLight, kCandela),
                                                     point.position[0], point.position[1]) /
                                    kPi;
            const double share = caustic[point.pixel].g / expected - 1.0;
            sum += share * share;
        }
        return std::sqrt(sum / static_cast<double>(unlit.points.size()));
    }
};

// Eight passes hold eight times the photons: their noise is well under one
// pass's (1 / sqrt 8 of it, were the radius kept; it shrinks, and the noise
// with it less).
TEST(PhotonPasses, NoiseFallsAsPassesAreAdded) {
    const ClearSlabRender render;
    const double one = render.noise(1, 20000);
    const double eight = render.noise(8, 20000);
    EXPECT_GT(one, 0.02);  // a pass's noise that the passes can lower
    EXPECT_LT(eight, 0.6 * one) << "one pass " << one << ", eight " << eight;
}

// The README gives the first pass's radius the largest share of the scene's
// size that the program does.
TEST(PhotonPasses, TheReadmeStatesTheGatherRadius) {
    Scene scene;
    scene.materials.push_back(Material{});
    scene.triangles.push_back({{{0, 0, 0}, {3, 0, 0}, {0, 4, 0}}, {}, 0});
    const SceneGlass glass{{GlassChoice{}}, {irisfan_params{}}, {Dispersion{}}, {1.0}};
    const RenderContext context = make_render_context(scene, glass, nullptr);
    ASSERT_EQ(context.size, 5.0);
    char share[32];
    std::snprintf(share, sizeof share, "%g %%", 100.0 * default_gather_radius(context) / 5.0);
    std::ifstream file(IRISFAN_README_PATH);
    std::stringstream text;
    text << file.rdbuf();
    // Its words with one space between them, whatever the lines' breaks.
    std::string readme;
    for (const char c : text.str()) {
        const bool space = c == ' ' || c == '\n';
        if (!space || (!readme.empty() && readme.back() != ' ')) {
            readme += space ? ' ' : c;
        }
    }
    EXPECT_NE(readme.find(std::string("at most ") + share + " of the scene's size"),
              std::string::npos)
        << share;
}

}  // namespace
