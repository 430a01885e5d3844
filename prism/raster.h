// SPDX-License-Identifier: Apache-2.0
// Additive drawing of photon paths into a linear RGB image.
//
// A picture is drawn in horizontal bands of rows, one band per thread. Every
// band walks all paths in the same order and computes each sample the same
// way, so each pixel receives the same additions in the same order whatever
// the number of bands: the picture does not depend on the thread count.
#pragma once

#include <vector>

#include "irisfan/host_records.h"
#include "prism/frame.h"
#include "prism/scene_host.h"

struct LinearImage {
    int width = 0;
    int height = 0;
    std::vector<float> rgb;  // row by row, three floats a pixel
};

// A drawn photon's path in pixels, with the energy along each segment.
struct DrawnPath {
    int point_count;
    Vec2 points[kMaxGlassHits + 2];
    Color energies[kMaxGlassHits + 1];
};

DrawnPath drawn_path(const Frame& frame, const ScenePhotonTrace& trace);

// Adds `weight` x energy per pixel of length along every segment of the
// paths, for the rows from `row_begin` to before `row_end`.
void draw_paths(LinearImage* image, const std::vector<DrawnPath>& paths, float weight,
                int row_begin, int row_end);
