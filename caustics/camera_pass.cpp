// SPDX-License-Identifier: Apache-2.0
#include "caustics/camera_pass.h"

#include <algorithm>

namespace {

FloatRgb floats(const Rgb& c) {
    return {static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b)};
}

}  // namespace

// Sends two sets of rays through each pixel: a grid of them for the direct and room light, then
// one through the centre for the points. Rows are traced in parallel and their points joined
// afterwards.
CameraView trace_camera_view(const RenderContext& context, const CameraSettings& settings) {
    const size_t pixels =
        static_cast<size_t>(settings.width) * static_cast<size_t>(settings.height);
    const CameraFrame frame = camera_frame(context.scene->camera, settings.width, settings.height);
    CameraView view{settings.width,
                    settings.height,
                    std::vector<FloatRgb>(pixels),
                    std::vector<FloatRgb>(pixels),
                    {},
                    frame};
    const int across = std::max(1, settings.rays_across);
    // Each grid ray carries an equal part of the pixel, 1/4 for two across, so the sums in `sight`
    // are already means and need no division.
    const double share = 1.0 / (across * across);

    // Each row's points in a list of its own, joined in row order at the end.
    std::vector<std::vector<VisiblePoint>> rows(static_cast<size_t>(settings.height));
    // A row writes only its own list and its own pixels of the view, so the threads need no lock.
    for_each_item(
        static_cast<uint64_t>(settings.height), settings.threads,
        [&](uint64_t y) {
            std::vector<VisiblePoint>* points = &rows[y];
            for (int x = 0; x < settings.width; ++x) {
                const uint32_t pixel = static_cast<uint32_t>(y * settings.width + x);
                EyeSight sight;
                for (int j = 0; j < across; ++j) {
                    for (int i = 0; i < across; ++i) {
                        // Centre of the grid square: in a picture 100 wide, pixel 0 with two
                        // across gets u = 0.0025 and 0.0075.
                        const double u = (x + (i + 0.5) / across) / settings.width;
                        const double v = (y + (j + 0.5) / across) / settings.height;
                        follow_eye_path(context, camera_ray(frame, u, v), {share, share, share},
                                        pixel, &sight, nullptr);
                    }
                }
                view.direct[pixel] = floats(sight.direct);
                view.room[pixel] = floats(sight.room);
                const double u = (x + 0.5) / settings.width;
                const double v = (y + 0.5) / settings.height;
                // Full weight, since this is the pixel's only ray for points. It is given no
                // `sight`, as the pixel's light is already summed and stored.
                follow_eye_path(context, camera_ray(frame, u, v), {1.0, 1.0, 1.0}, pixel, nullptr,
                                points);
            }
            // No slack kept: the rows are joined while they are still held.
            points->shrink_to_fit();
        },
        settings.progress);
    size_t total = 0;
    for (const auto& row : rows) {
        total += row.size();
    }
    // Sized once from the total, so that appending never reallocates and copies the points already
    // joined.
    view.points.reserve(total);
    for (auto& row : rows) {
        view.points.insert(view.points.end(), row.begin(), row.end());
        // Swapping with an empty vector gives the row's memory back at once, where clear() would
        // keep its capacity until the end.
        std::vector<VisiblePoint>().swap(row);
    }
    return view;
}
