// SPDX-License-Identifier: Apache-2.0
// The picture's frame holds the whole scene, the spectrum strip behind the
// screen included, at any aspect ratio.
#include "prism/frame.h"
#include "tests/prism/scene_fixture.h"

namespace {

// The edges count as inside, so x equal to the frame's width passes, and a NaN coordinate fails
// every comparison and is reported as outside.
bool inside(const Frame& frame, Vec2 pixel) {
    return pixel.x >= 0.0 && pixel.x <= frame.width && pixel.y >= 0.0 && pixel.y <= frame.height;
}

TEST(PictureFrame, TheSceneAndTheScreensStripFitAtAnyAspectRatio) {
    // The 64 by 4096 and 4096 by 64 sizes make each side in turn the tight one, at a ratio of 64
    // to 1.
    struct Size {
        int width;
        int height;
    } sizes[] = {{960, 540}, {200, 800}, {800, 200}, {64, 4096}, {4096, 64}, {100, 100}};
    struct Scene {
        double apex_deg;
        double incidence_deg;  // NaN: minimum deviation
    } scenes[] = {{60.0, NAN}, {60.0, -30.0}, {120.0, 0.0}, {60.0, 89.9}, {20.0, 10.0}};
    for (const Scene& s : scenes) {
        const SceneGeometry scene = make_setup(kCrownGlass, s.apex_deg, s.incidence_deg).geometry;
        const Vec2 back_scene = screen_back(scene);
        const Vec2 back = {back_scene.x, -back_scene.y};  // y points down in pixels
        for (const Size& size : sizes) {
            SCOPED_TRACE(::testing::Message()
                         << "apex " << s.apex_deg << ", incidence " << s.incidence_deg << ", "
                         << size.width << "x" << size.height);
            const Frame frame = fit_frame(scene, size.width, size.height);
            // Checking only each face's first end covers the prism's corners as long as every face
            // starts where another ends.
            for (const Face& face : scene.faces) {
                EXPECT_TRUE(inside(frame, to_pixels(frame, face.a)));
            }
            EXPECT_TRUE(inside(frame, to_pixels(frame, scene.beam_centre)));
            for (const Vec2 end : {scene.screen_a, scene.screen_b}) {
                const Vec2 pixel = to_pixels(frame, end);
                EXPECT_TRUE(inside(frame, pixel));
                // The strip's depth is a fixed number of pixels, whatever the scene's scale, so it
                // is added after the conversion to pixels. With both screen ends and both of these
                // outer corners inside a rectangle, the whole strip is inside.
                EXPECT_TRUE(inside(frame, pixel + back * kStripPixels));
            }
        }
    }
}

}  // namespace
