// SPDX-License-Identifier: Apache-2.0
// Where the camera's eye rays go in a picture wider than it is tall: the
// vertical field of view spans the rows, the horizontal one follows from the
// picture's shape, and the picture's top is the camera's up. Each pixel's
// one ray meets a floor below the camera; its point there, against the field
// of view's tangent, tells.
#include <gtest/gtest.h>

#include <cmath>

#include "caustics/camera_pass.h"
#include "glass/angle.h"
#include "tests/caustics/hand_built_scenes.h"
#include "tests/caustics/pass_fixture.h"

namespace {

TEST(CameraRays, FieldOfViewIsVerticalAndThePictureUpright) {
    constexpr int kWidth = 7, kHeight = 3;
    constexpr double kHeightOverFloor = 2.0;
    const double yfov = radians(50.0);
    Scene scene;
    add_quad(&scene, {-50, -50, 0}, {100, 0, 0}, {0, 100, 0}, add_diffuse(&scene, {1, 1, 1}));
    scene.camera = looking_down({0, 0, kHeightOverFloor}, yfov);
    scene.camera.aspect_ratio = static_cast<double>(kWidth) / kHeight;
    const SceneGlass glass = uniform_glass(scene, clear_glass(), 1.5);
    const RenderContext context = make_render_context(scene, glass, nullptr);
    const CameraView view = trace_camera_view(context, {kWidth, kHeight, 1, 1, {}});
    ASSERT_EQ(view.points.size(), static_cast<size_t>(kWidth * kHeight));

    // Looking down -z with +y up, the picture's right is +x. A pixel's ray
    // goes through its centre: (column + 0.5) / width across the picture, so
    // the last column's is (1 - 1 / width) of the way from the middle to the
    // edge.
    const double half_height = kHeightOverFloor * std::tan(yfov / 2);
    const double half_width = half_height * kWidth / kHeight;
    struct Case {
        const char* name;
        int column, row;
        double x, y;
    };
    const Case cases[] = {
        {"middle", 3, 1, 0.0, 0.0},
        {"top centre", 3, 0, 0.0, half_height * (1.0 - 1.0 / kHeight)},
        {"bottom centre", 3, 2, 0.0, -half_height * (1.0 - 1.0 / kHeight)},
        {"right edge", 6, 1, half_width * (1.0 - 1.0 / kWidth), 0.0},
        {"top left corner", 0, 0, -half_width * (1.0 - 1.0 / kWidth),
         half_height * (1.0 - 1.0 / kHeight)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const uint32_t pixel = static_cast<uint32_t>(c.row * kWidth + c.column);
        const VisiblePoint& point = view.points[pixel];
        ASSERT_EQ(point.pixel, pixel);
        EXPECT_NEAR(point.position[0], c.x, 1e-5);
        EXPECT_NEAR(point.position[1], c.y, 1e-5);
        EXPECT_NEAR(point.position[2], 0.0, 1e-6);
    }
}

}  // namespace
