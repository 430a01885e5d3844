// SPDX-License-Identifier: Apache-2.0
// Passes of photons: each pass sends photons of its own, so the caustic's
// noise falls as passes are added. Under glass of index 1 the caustic is the
// light that falls through, I cos(theta) / r^2 of the point light over the
// white table's pi; the noise is how far the pixels stray from that.
#include <gtest/gtest.h>

#include <cmath>

#include "caustics/film.h"
#include "caustics/photon_passes.h"
#include "glass/angle.h"
#include "tests/caustics/pass_fixture.h"

namespace {

constexpr Vec3 kLight{0, 0, 1};
constexpr double kCandela = 20.0;

struct ClearSlabRender {
    Scene scene = clear_slab_scene(point_light(kLight, kCandela));
    Bvh bvh;
    SceneGlass glass;
    CameraView unlit;

    ClearSlabRender() {
        // The camera sees |x|, |y| < 0.2 of the table, through the slab.
        scene.camera = looking_down({0, 0, 0.8}, 2.0 * std::atan(0.2 / 0.8));
        bvh = build_bvh(scene.triangles);
        const size_t materials = scene.materials.size();
        glass.params.assign(materials, clear_glass());
        glass.dispersions.assign(materials, gltf_dispersion(1.0, 0.0));
        glass.seen_index.assign(materials, 1.0);
        unlit = trace_camera_view({&scene, &bvh, glass.seen_index}, {24, 24, 1, 4, {}});
    }

    // The RMS over the pixels of the caustic's share off the light that
    // falls through, after `passes` passes of `photons` each.
    double noise(int passes, uint64_t photons) const {
        const PassesRequest request{
            &bound_library(), &scene, &bvh, &glass, photons, passes, 7, 4, false, {0.05, 0}, {}};
        const PassesResult result = run_photon_passes(unlit, request);
        const std::vector<Rgb> caustic = caustic_radiance(result.view);
        double sum = 0.0;
        for (const CausticPoint& point : result.view.points) {
            const Vec3 to_light = kLight - Vec3{point.position[0], point.position[1], 0.0};
            const double r = length(to_light);
            const double expected = kCandela * to_light.z / (r * r * r) / kPi;
            const double share = caustic[point.pixel].g / expected - 1.0;
            sum += share * share;
        }
        return std::sqrt(sum / static_cast<double>(result.view.points.size()));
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

}  // namespace
