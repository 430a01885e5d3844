// SPDX-License-Identifier: Apache-2.0
#include "prism/raster.h"

#include <algorithm>
#include <cmath>

// Converts photon paths from scene coordinates to pixels and adds their segments into a float
// image. The conversion is done once per path; drawing then walks the converted paths for a given
// range of rows, skips segments that lie clear of it and writes only inside it. Threads given
// separate row ranges can therefore share one image without locks. A path of n points has n - 1
// segments, so its energies stop one short of its points.
DrawnPath drawn_path(const Frame& frame, const ScenePhotonTrace& trace) {
    DrawnPath path{};
    path.point_count = trace.point_count;
    for (int k = 0; k < trace.point_count; ++k) {
        path.points[k] = to_pixels(frame, trace.points[k]);
    }
    for (int k = 0; k + 1 < trace.point_count; ++k) {
        path.energies[k] = trace.energies[k];
    }
    return path;
}

namespace {

// Half-open: `begin` is drawn and `end` is not, so adjoining bands share no row.
struct Rows {
    int begin;
    int end;
};

void add(LinearImage* image, int x, int y, float amount, const Color& energy) {
    float* pixel = &image->rgb[(static_cast<size_t>(y) * image->width + x) * 3];
    pixel[0] += amount * energy.r;
    pixel[1] += amount * energy.g;
    pixel[2] += amount * energy.b;
}

// One sample per pixel column (or row, for steep segments), shared between
// the two nearest pixels across the line, scaled by the length the step
// covers so that a line carries the same energy per length at any slope.
void draw_segment(LinearImage* image, Vec2 a, Vec2 b, float weight, const Color& energy,
                  Rows rows) {
    const bool steep = std::fabs(b.y - a.y) > std::fabs(b.x - a.x);
    if (steep) {
        std::swap(a.x, a.y);
        std::swap(b.x, b.y);
    }
    if (a.x > b.x) {
        std::swap(a, b);
    }
    const double run = b.x - a.x;
    // The negated test also catches NaN, which `run <= 0.0` would let through. As x is the longer
    // axis by now, a run of zero means that the two points coincide.
    if (!(run > 0.0) || !std::isfinite(run) || !std::isfinite(b.y - a.y)) {
        return;
    }
    const double slope = (b.y - a.y) / run;
    // At 45 degrees the slope is 1 and each step covers 1.414 pixels of line, so each sample
    // weighs that much more.
    const float amount = weight * static_cast<float>(std::sqrt(1.0 + slope * slope));
    const int major_size = steep ? image->height : image->width;
    const int minor_size = steep ? image->width : image->height;

    const double size = major_size;
    // A column is sampled if its centre lies from a.x to before b.x. From 2.3 to 5.5 that is
    // columns 2, 3 and 4; column 5, centred on 5.5, is left to a segment that starts there, so a
    // joint is not counted twice.
    int first = static_cast<int>(std::clamp(std::ceil(a.x - 0.5), 0.0, size));
    int last = static_cast<int>(std::clamp(std::ceil(b.x - 0.5), 0.0, size));
    if (steep) {
        first = std::max(first, rows.begin);
        last = std::min(last, rows.end);
    } else if (slope != 0.0) {
        // Only the columns whose samples can fall on these rows.
        const double x0 = a.x + (rows.begin - 1.0 - a.y) / slope;
        // A sample at height y touches rows from y - 0.5 rounded down to the one after, so a
        // margin of one row loses none. The bounds only save time: each sample is still tested
        // against the rows below.
        const double x1 = a.x + (rows.end + 1.0 - a.y) / slope;
        // Clamped in double: a nearly flat segment puts these far out of int range.
        const double lo = std::floor(std::min(x0, x1));
        const double hi = std::ceil(std::max(x0, x1)) + 1.0;
        if (lo > first) {
            first = lo >= last ? last : static_cast<int>(lo);
        }
        if (hi < last) {
            last = hi <= first ? first : static_cast<int>(hi);
        }
    }
    for (int major = first; major < last; ++major) {
        const double centre = major + 0.5;
        // Row centres lie at halves, hence the - 0.5: a line at height 3.7 gives 3.2, so row 3
        // gets 0.8 of the sample and row 4 gets 0.2.
        const double across = a.y + (centre - a.x) * slope - 0.5;
        const double below = std::floor(across);
        const float upper_share = static_cast<float>(across - below);
        const int minor = static_cast<int>(below);
        for (int k = 0; k < 2; ++k) {
            const int m = minor + k;
            const float share = k == 0 ? 1.0f - upper_share : upper_share;
            if (m < 0 || m >= minor_size) {
                continue;
            }
            const int x = steep ? m : major;
            const int y = steep ? major : m;
            if (y >= rows.begin && y < rows.end) {
                add(image, x, y, amount * share, energy);
            }
        }
    }
}

}  // namespace

void draw_paths(LinearImage* image, const std::vector<DrawnPath>& paths, float weight,
                int row_begin, int row_end) {
    const Rows rows = {row_begin, row_end};
    for (const DrawnPath& path : paths) {
        for (int k = 0; k + 1 < path.point_count; ++k) {
            const double y_lo = std::min(path.points[k].y, path.points[k + 1].y);
            const double y_hi = std::max(path.points[k].y, path.points[k + 1].y);
            // The margin keeps segments just outside the band, whose samples still share energy
            // with its edge row.
            if (y_hi < row_begin - 1.0 || y_lo > row_end + 1.0) {
                continue;
            }
            draw_segment(image, path.points[k], path.points[k + 1], weight, path.energies[k], rows);
        }
    }
}
