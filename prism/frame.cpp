// SPDX-License-Identifier: Apache-2.0
#include "prism/frame.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kMargin = 0.05;  // of the picture, on every side

}  // namespace

Vec2 screen_back(const SceneGeometry& scene) {
    const Vec2 along = normalised(scene.screen_b - scene.screen_a);
    const Vec2 normal = {along.y, -along.x};
    const Vec2 middle = (scene.screen_a + scene.screen_b) * 0.5;
    // The prism sits at the origin's side.
    return dot(normal, middle) > 0.0 ? normal : -normal;
}

Frame fit_frame(const SceneGeometry& scene, int width, int height) {
    const Vec2 beam_edge = scene.beam_across * (scene.beam_width / 2.0);
    const Vec2 points[] = {scene.faces[0].a,
                           scene.faces[1].a,
                           scene.faces[2].a,
                           scene.beam_centre + beam_edge,
                           scene.beam_centre - beam_edge,
                           scene.screen_a,
                           scene.screen_b};
    const Bounds box = bounds_of(points, sizeof points / sizeof points[0]);
    const double inner_w = width * (1.0 - 2.0 * kMargin);
    const double inner_h = height * (1.0 - 2.0 * kMargin);
    // Room for the strip behind the screen is left by the margin.
    const double scale = std::min(inner_w / (box.hi.x - box.lo.x), inner_h / (box.hi.y - box.lo.y));
    Frame frame{width, height, scale, 0.0, 0.0};
    frame.left = (box.lo.x + box.hi.x) / 2.0 - width / 2.0 / scale;
    frame.top = (box.lo.y + box.hi.y) / 2.0 + height / 2.0 / scale;
    return frame;
}
