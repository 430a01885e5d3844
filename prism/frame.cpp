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
    // The strip behind the screen reaches kStripPixels further, whatever the
    // scale: its room is kept out of each side's pixels before the scene is
    // fitted in, at any aspect ratio. A picture too small for it keeps half its
    // room for the scene.
    const Vec2 back = screen_back(scene);
    const double inner_w = width * (1.0 - 2.0 * kMargin);
    const double inner_h = height * (1.0 - 2.0 * kMargin);
    const double room_w = std::max(inner_w - std::fabs(back.x) * kStripPixels, inner_w / 2.0);
    const double room_h = std::max(inner_h - std::fabs(back.y) * kStripPixels, inner_h / 2.0);
    const double scale = std::min(room_w / (box.hi.x - box.lo.x), room_h / (box.hi.y - box.lo.y));
    // The scene and the strip, centred together.
    const Vec2 reach = back * (kStripPixels / scale);
    const Vec2 all[] = {box.lo, box.hi, scene.screen_a + reach, scene.screen_b + reach};
    const Bounds whole = bounds_of(all, 4);
    Frame frame{width, height, scale, 0.0, 0.0};
    frame.left = (whole.lo.x + whole.hi.x) / 2.0 - width / 2.0 / scale;
    frame.top = (whole.lo.y + whole.hi.y) / 2.0 + height / 2.0 / scale;
    return frame;
}
