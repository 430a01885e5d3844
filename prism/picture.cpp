// SPDX-License-Identifier: Apache-2.0
#include "prism/picture.h"

#include <algorithm>
#include <cmath>

#include "display/text.h"
#include "glass/srgb.h"

namespace {

// The linear image is about 1 in the white beam; this keeps the beam just
// short of white and lifts the fainter fan, whose energy is spread out.
constexpr double kExposure = 2.0;
// A linear value, unlike kLabelGrey: draw_outline passes it through srgb_encode before it becomes
// a byte.
constexpr double kOutlineGrey = 0.55;
// The labels' and ticks' grey, as a byte.
constexpr unsigned char kLabelGrey = 200;

// Takes a value that is already sRGB-encoded. The clamp comes before the cast because a number
// outside 0 to 255 doesn't fit an unsigned char; 0.5 gives 127.5, which rounds to 128.
unsigned char to_byte(double encoded) {
    return static_cast<unsigned char>(std::lround(std::clamp(encoded, 0.0, 1.0) * 255.0));
}

// Maps any brightness into 0 to 1 without a hard cut: 0 stays 0, 0.1 becomes about 0.18 and 1
// about 0.86. Negative values count as 0.
double tone_map(double value) {
    return 1.0 - std::exp(-kExposure * std::max(0.0, value));
}

// Writes every channel by the same index, so the picture's rgb must already have the image's size.
void tone_map_fan(const LinearImage& image, Picture* picture) {
    for (size_t k = 0; k < image.rgb.size(); ++k) {
        picture->rgb[k] = to_byte(srgb_encode(tone_map(static_cast<double>(image.rgb[k]))));
    }
}

// Along the back of the screen, each pixel of the screen in the colour of the
// energy that landed on it, `peak` at full strength.
void draw_screen_spectrum(const std::vector<double>& screen, double peak, const Frame& frame,
                          const SceneGeometry& scene, Picture* picture) {
    // Three values to a bin, red, green and blue together.
    const size_t bins = screen.size() / 3;
    // With no energy there is nothing to scale by, and the division by `peak` below would fail.
    // Written as a negation, the test also turns away NaN.
    if (!(peak > 0.0)) {
        return;
    }
    const Vec2 a = to_pixels(frame, scene.screen_a);
    const Vec2 b = to_pixels(frame, scene.screen_b);
    const double screen_length = length(b - a);
    const Vec2 along = (b - a) * (1.0 / screen_length);
    const Vec2 back_scene = screen_back(scene);
    const Vec2 back = {back_scene.x, -back_scene.y};  // y points down in pixels
    // The strip may lie at a slant, so its bounding box only limits the scan; the test on u and v
    // picks the pixels.
    const Vec2 corners[] = {a, b, a + back * kStripPixels, b + back * kStripPixels};
    const Bounds box = bounds_of(corners, 4);
    const int x0 = std::max(0, static_cast<int>(std::floor(box.lo.x)));
    const int x1 = std::min(picture->width, static_cast<int>(std::ceil(box.hi.x)) + 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(box.lo.y)));
    const int y1 = std::min(picture->height, static_cast<int>(std::ceil(box.hi.y)) + 1);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            // Measured from the pixel's centre: u is the fraction of the way from a to b, v the
            // distance behind the screen in pixels.
            const Vec2 offset = Vec2{x + 0.5, y + 0.5} - a;
            const double u = dot(offset, along) / screen_length;
            const double v = dot(offset, back);
            // Starting 1.5 pixels back keeps the strip clear of the screen's outline, whose
            // coverage ends 1.2 pixels from its line.
            if (!(u >= 0.0 && u < 1.0 && v >= 1.5 && v < kStripPixels)) {
                continue;
            }
            // u is below 1, but u * bins can still round up to bins; the min keeps that in the
            // last bin.
            const size_t bin = std::min(bins - 1, static_cast<size_t>(u * bins));
            unsigned char* pixel = &picture->rgb[(static_cast<size_t>(y) * picture->width + x) * 3];
            for (int c = 0; c < 3; ++c) {
                pixel[c] = to_byte(srgb_encode(screen[bin * 3 + c] / peak));
            }
        }
    }
}

// The projection of p is clamped to the segment, so past an end the distance is to that end: from
// (13, 4) to the segment (0, 0)-(10, 0), t is 1.3, held to 1, and the distance is 5. The ends must
// differ, as dot(ab, ab) divides.
double distance_to_segment(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const double t = std::clamp(dot(p - a, ab) / dot(ab, ab), 0.0, 1.0);
    return length(p - (a + ab * t));
}

// A thin grey line, lightening what lies under it and never darkening it.
void draw_outline(Picture* picture, Vec2 a, Vec2 b) {
    const unsigned char grey = to_byte(srgb_encode(kOutlineGrey));
    // The margins hold the whole width of the line, which reaches 1.2 pixels to each side; x1 and
    // y1 are exclusive.
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min(a.x, b.x))) - 2);
    const int x1 = std::min(picture->width, static_cast<int>(std::ceil(std::max(a.x, b.x))) + 3);
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min(a.y, b.y))) - 2);
    const int y1 = std::min(picture->height, static_cast<int>(std::ceil(std::max(a.y, b.y))) + 3);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            // Full within 0.2 pixels of the line, then fading evenly to nothing at 1.2: a pixel
            // centre 0.7 away gets half the grey.
            const double coverage =
                std::clamp(1.2 - distance_to_segment({x + 0.5, y + 0.5}, a, b), 0.0, 1.0);
            const auto shade = static_cast<unsigned char>(std::lround(grey * coverage));
            unsigned char* pixel = &picture->rgb[(static_cast<size_t>(y) * picture->width + x) * 3];
            for (int c = 0; c < 3; ++c) {
                pixel[c] = std::max(pixel[c], shade);
            }
        }
    }
}

// The order matters: the fan overwrites every pixel, the spectrum replaces the fan behind the
// screen, and the outlines then lighten what is there. `peak` comes from the caller so that two
// panels can share one scale.
Picture compose_panel(const LinearImage& image, const std::vector<double>& screen, double peak,
                      const Frame& frame, const SceneGeometry& scene) {
    Picture picture{image.width, image.height, {}};
    picture.rgb.resize(image.rgb.size());
    tone_map_fan(image, &picture);
    draw_screen_spectrum(screen, peak, frame, scene, &picture);
    for (const Face& face : scene.faces) {
        draw_outline(&picture, to_pixels(frame, face.a), to_pixels(frame, face.b));
    }
    draw_outline(&picture, to_pixels(frame, scene.screen_a), to_pixels(frame, scene.screen_b));
    return picture;
}

// The energy landed at `along` on the screen, between the bins' middles.
double screen_at(const std::vector<double>& screen, double along, int c) {
    const double bins = static_cast<double>(screen.size() / 3);
    // Bin k has its middle at (k + 0.5) / bins, hence the half taken off. With 4 bins, along = 0.5
    // gives position 1.5, the mean of bins 1 and 2. Within half a bin of either end the end bin's
    // value holds. The screen needs at least one bin.
    const double position = std::clamp(along * bins - 0.5, 0.0, bins - 1.0);
    const auto below = static_cast<size_t>(position);
    const size_t above = std::min(below + 1, screen.size() / 3 - 1);
    const double s = position - static_cast<double>(below);
    return screen[below * 3 + c] * (1.0 - s) + screen[above * 3 + c] * s;
}

// Clipped to the picture on all four sides, so a box partly or wholly outside is harmless.
void fill(Picture* picture, const PixelBox& box, const unsigned char colour[3]) {
    for (int y = std::max(0, box.top); y < std::min(picture->height, box.bottom); ++y) {
        for (int x = std::max(0, box.left); x < std::min(picture->width, box.right); ++x) {
            std::copy(colour, colour + 3,
                      &picture->rgb[(static_cast<size_t>(y) * picture->width + x) * 3]);
        }
    }
}

// `panel` into the picture with its top left corner at `box`'s.
void place(const Picture& panel, const PixelBox& box, Picture* picture) {
    // Only the right and bottom are clipped, so the box's left and top must lie within the
    // picture. The size copied is the panel's, not the box's.
    const int columns = std::min(panel.width, picture->width - box.left);
    for (int y = 0; y < std::min(panel.height, picture->height - box.top); ++y) {
        const auto from = panel.rgb.begin() + static_cast<std::ptrdiff_t>(y) * panel.width * 3;
        std::copy(from, from + columns * 3,
                  picture->rgb.begin() +
                      (static_cast<std::ptrdiff_t>(box.top + y) * picture->width + box.left) * 3);
    }
}

// Each strip, its columns across the span of the screen.
void draw_strips(const RunResult& run, const ComparisonLayout& layout, ScreenSpan span, double peak,
                 Picture* picture) {
    const std::vector<double>* screens[2] = {&run.white.screen, &run.reference->beam.screen};
    for (int k = 0; k < 2; ++k) {
        const PixelBox& strip = layout.strips[k];
        for (int x = strip.left; x < strip.right; ++x) {
            // Taken at the column's middle: on a strip 200 pixels wide with a span from 0.2 to
            // 0.6, the first column shows 0.201.
            const double along =
                span.lo + (span.hi - span.lo) * (x + 0.5 - strip.left) / (strip.right - strip.left);
            unsigned char colour[3];
            for (int c = 0; c < 3; ++c) {
                colour[c] = to_byte(srgb_encode(screen_at(*screens[k], along, c) / peak));
            }
            fill(picture, {x, strip.top, x + 1, strip.bottom}, colour);
        }
    }
}

// The tick, the leader from its end to the initial, and the initial.
void draw_hue_mark(const HueMark& mark, int scale, Picture* picture) {
    const unsigned char grey[3] = {kLabelGrey, kLabelGrey, kLabelGrey};
    fill(picture, mark.tick, grey);
    const PixelBox& text = mark.initial.box;
    const bool above = mark.strip == 0;
    // The upper strip's marks go up from the tick, the lower strip's down.
    const int from_y = above ? mark.tick.top : mark.tick.bottom;
    const int to_y = above ? text.bottom : text.top;
    const double from_x = mark.tick.left;
    // The leader is `scale` pixels wide, so its left edge is set back by half of that to centre it
    // on the initial: for text from 10 to 22 at scale 2 it ends at 15, covering 15 and 16.
    const double to_x = (text.left + text.right - scale) / 2.0;
    const int rows = std::abs(to_y - from_y);
    for (int r = 0; r < rows; ++r) {
        // A box's top row belongs to it and its bottom row doesn't, so going up starts one row
        // before from_y and going down starts at from_y itself.
        const int y = above ? from_y - 1 - r : from_y + r;
        const int x = static_cast<int>(std::lround(from_x + (to_x - from_x) * (r + 0.5) / rows));
        fill(picture, {x, y, x + scale, y + 1}, grey);
    }
    draw_text(picture, text.left, text.top, mark.initial.text, scale, grey);
}

}  // namespace

// Scaled by this screen's own peak, so strip brightness can't be compared between two such
// pictures.
Picture compose_picture(const RunResult& run, const SceneGeometry& scene) {
    return compose_panel(run.white.image, run.white.screen, screen_peak(run.white.screen),
                         run.frame, scene);
}

// The run must have a reference beam: it is dereferenced unchecked here and in draw_strips.
Picture compose_comparison_picture(const RunResult& run, const SceneGeometry& scene,
                                   const BeamComparison& comparison,
                                   const ComparisonLayout& layout) {
    // One exposure for both: the fans are drawn alike, the screens share a peak.
    const double peak =
        std::max(screen_peak(run.white.screen), screen_peak(run.reference->beam.screen));
    const BeamResult* beams[2] = {&run.white, &run.reference->beam};
    Picture picture{layout.width, layout.height, {}};
    // Starts all black, which stays as the background of the label bands and around the strips.
    picture.rgb.assign(static_cast<size_t>(picture.width) * picture.height * 3, 0);
    const int scale = layout.text_scale;
    const unsigned char grey[3] = {kLabelGrey, kLabelGrey, kLabelGrey};
    const unsigned char divider[3] = {kLabelGrey / 2, kLabelGrey / 2, kLabelGrey / 2};
    for (int k = 0; k < 2; ++k) {
        // The panel is copied in opaque, so it goes before the divider and the labels of its half.
        place(compose_panel(beams[k]->image, beams[k]->screen, peak, run.frame, scene),
              layout.scenes[k], &picture);
        fill(&picture, {0, layout.dividers[k], picture.width, layout.dividers[k] + 1}, divider);
        for (const TextBox& label : {layout.labels[k], layout.strip_labels[k]}) {
            draw_text(&picture, label.box.left, label.box.top, label.text, scale, grey);
        }
    }
    // When nothing landed on either screen, the strips stay black and no hue is marked;
    // draw_strips divides by the peak.
    if (peak > 0.0) {
        // The strips and the marks get the same span, so that a tick can point at the column
        // showing its place on the screen.
        const ScreenSpan span = shown_span(run);
        draw_strips(run, layout, span, peak, &picture);
        for (const HueMark& mark : lay_out_hue_marks(layout, span, comparison)) {
            draw_hue_mark(mark, scale, &picture);
        }
    }
    return picture;
}
