// SPDX-License-Identifier: Apache-2.0
// Rays spawned at a surface, by the photon and the camera passes alike, never
// meet that surface again, however far the scene lies from the origin and
// however nearly they graze it.
#include <gtest/gtest.h>

#include <cmath>

#include "caustics/render_context.h"
#include "glass/angle.h"
#include "tests/caustics/hand_built_scenes.h"
#include "tests/caustics/pass_fixture.h"

namespace {

TEST(SpawnedRays, NeverMeetTheirOwnSurface) {
    // A tilted floor 1 m across, in metres at the origin and in millimetres
    // in a scene placed tens of kilometres from its origin: the hit points' rounding
    // grows with their coordinates.
    const struct {
        const char* name;
        Vec3 corner;
        double across;
    } floors[] = {
        {"at the origin, in metres", {-0.5, -0.5, 0.0}, 1.0},
        {"far off, in millimetres", {2.0e7, -3.0e7, 1.5e7}, 1000.0},
    };
    for (const auto& floor : floors) {
        SCOPED_TRACE(floor.name);
        Scene scene;
        const Vec3 along = Vec3{1.0, 0.0, 0.3} * floor.across;
        const Vec3 across = Vec3{0.0, 1.0, 0.2} * floor.across;
        add_quad(&scene, floor.corner, along, across, add_diffuse(&scene, {1, 1, 1}));
        const SceneGlass glass = uniform_glass(scene, clear_glass());
        const RenderContext context = make_render_context(scene, glass, nullptr);
        int spawned = 0;
        for (int i = 1; i < 16; ++i) {
            // Where a ray from above meets the floor, as a pass finds it.
            const Vec3 target = floor.corner + along * (i / 16.3) + across * (i / 17.1);
            const Ray down{target + normalize(Vec3{0.3, -0.2, 1.0}) * floor.across,
                           normalize(Vec3{-0.3, 0.2, -1.0})};
            Hit hit;
            ASSERT_TRUE(nearest_hit(context.bvh, down, 0.0, INFINITY, &hit));
            const Vec3 point = down.origin + down.direction * hit.distance;
            const Vec3 normal = face_normal(scene.triangles[hit.triangle]);
            // Leaving above it and below it, from steeply to a thousandth of a
            // degree off the surface.
            for (const double degrees : {60.0, 1.0, 0.1, 0.01, 0.001}) {
                const double a = radians(degrees);
                for (const double side : {1.0, -1.0}) {
                    const Vec3 away =
                        normalize(along) * std::cos(a) + normal * (side * std::sin(a));
                    Hit again;
                    EXPECT_FALSE(nearest_hit(context.bvh, spawn_ray(context, point, normal, away),
                                             0.0, INFINITY, &again))
                        << degrees << " degrees, side " << side << ", point " << i;
                    ++spawned;
                }
            }
        }
        EXPECT_EQ(spawned, 15 * 10);
    }
}

}  // namespace
