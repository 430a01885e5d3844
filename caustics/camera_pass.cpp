// SPDX-License-Identifier: Apache-2.0
#include "caustics/camera_pass.h"

#include <algorithm>

#include "caustics/camera_rays.h"

CameraView trace_camera_view(const RenderContext& context, const CameraSettings& settings) {
    const size_t pixels =
        static_cast<size_t>(settings.width) * static_cast<size_t>(settings.height);
    CameraView view{settings.width,
                    settings.height,
                    std::vector<Rgb>(pixels, Rgb{0.0, 0.0, 0.0}),
                    std::vector<Rgb>(pixels, Rgb{0.0, 0.0, 0.0}),
                    {},
                    0};
    const CameraFrame frame = camera_frame(context.scene->camera, settings.width, settings.height);
    const int across = std::max(1, settings.rays_across);
    const Rgb share = {1.0 / (across * across), 1.0 / (across * across), 1.0 / (across * across)};

    // Each row's points in a list of its own, joined in row order at the end.
    std::vector<std::vector<CausticPoint>> rows(static_cast<size_t>(settings.height));
    for_each_item(
        static_cast<uint64_t>(settings.height), settings.threads,
        [&](uint64_t y) {
            std::vector<CausticPoint>* points = &rows[y];
            for (int x = 0; x < settings.width; ++x) {
                const uint32_t pixel = static_cast<uint32_t>(y * settings.width + x);
                EyeSight sight;
                for (int j = 0; j < across; ++j) {
                    for (int i = 0; i < across; ++i) {
                        const double u = (x + (i + 0.5) / across) / settings.width;
                        const double v = (y + (j + 0.5) / across) / settings.height;
                        follow_eye_path(context, camera_ray(frame, u, v), share, pixel, &sight,
                                        points);
                    }
                }
                view.direct[pixel] = sight.direct;
                view.room[pixel] = sight.room;
            }
        },
        settings.progress);
    size_t total = 0;
    for (const auto& row : rows) {
        total += row.size();
    }
    view.points.reserve(total);
    for (auto& row : rows) {
        view.points.insert(view.points.end(), row.begin(), row.end());
        std::vector<CausticPoint>().swap(row);
    }
    return view;
}
