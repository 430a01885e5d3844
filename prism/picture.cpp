// SPDX-License-Identifier: Apache-2.0
#include "prism/picture.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include <stb_image_write.h>

#include "glass/srgb.h"
#include "prism/text.h"

namespace {

// The linear image is about 1 in the white beam; this keeps the beam just
// short of white and lifts the fainter fan, whose energy is spread out.
constexpr double kExposure = 2.0;
constexpr double kOutlineGrey = 0.55;
// The labels' and ticks' grey, as a byte.
constexpr unsigned char kLabelGrey = 200;
// Each strip of the side-by-side screens, in rows.
constexpr int kStripRows = 24;

unsigned char to_byte(double encoded) {
    return static_cast<unsigned char>(std::lround(std::clamp(encoded, 0.0, 1.0) * 255.0));
}

double tone_map(double value) {
    return 1.0 - std::exp(-kExposure * std::max(0.0, value));
}

void tone_map_fan(const LinearImage& image, Picture* picture) {
    for (size_t k = 0; k < image.rgb.size(); ++k) {
        picture->rgb[k] = to_byte(srgb_encode(tone_map(static_cast<double>(image.rgb[k]))));
    }
}

double screen_peak(const std::vector<double>& screen) {
    double peak = 0.0;
    for (double e : screen) {
        peak = std::max(peak, e);
    }
    return peak;
}

// Along the back of the screen, each pixel of the screen in the colour of the
// energy that landed on it, `peak` at full strength.
void draw_screen_spectrum(const std::vector<double>& screen, double peak, const Frame& frame,
                          const SceneGeometry& scene, Picture* picture) {
    const size_t bins = screen.size() / 3;
    if (!(peak > 0.0)) {
        return;
    }
    const Vec2 a = to_pixels(frame, scene.screen_a);
    const Vec2 b = to_pixels(frame, scene.screen_b);
    const double screen_length = length(b - a);
    const Vec2 along = (b - a) * (1.0 / screen_length);
    const Vec2 back_scene = screen_back(scene);
    const Vec2 back = {back_scene.x, -back_scene.y};  // y points down in pixels
    const Vec2 corners[] = {a, b, a + back * kStripPixels, b + back * kStripPixels};
    const Bounds box = bounds_of(corners, 4);
    const int x0 = std::max(0, static_cast<int>(std::floor(box.lo.x)));
    const int x1 = std::min(picture->width, static_cast<int>(std::ceil(box.hi.x)) + 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(box.lo.y)));
    const int y1 = std::min(picture->height, static_cast<int>(std::ceil(box.hi.y)) + 1);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const Vec2 offset = Vec2{x + 0.5, y + 0.5} - a;
            const double u = dot(offset, along) / screen_length;
            const double v = dot(offset, back);
            if (!(u >= 0.0 && u < 1.0 && v >= 1.5 && v < kStripPixels)) {
                continue;
            }
            const size_t bin = std::min(bins - 1, static_cast<size_t>(u * bins));
            unsigned char* pixel = &picture->rgb[(static_cast<size_t>(y) * picture->width + x) * 3];
            for (int c = 0; c < 3; ++c) {
                pixel[c] = to_byte(srgb_encode(screen[bin * 3 + c] / peak));
            }
        }
    }
}

double distance_to_segment(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const double t = std::clamp(dot(p - a, ab) / dot(ab, ab), 0.0, 1.0);
    return length(p - (a + ab * t));
}

// A thin grey line, lightening what lies under it and never darkening it.
void draw_outline(Picture* picture, Vec2 a, Vec2 b) {
    const unsigned char grey = to_byte(srgb_encode(kOutlineGrey));
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min(a.x, b.x))) - 2);
    const int x1 = std::min(picture->width, static_cast<int>(std::ceil(std::max(a.x, b.x))) + 3);
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min(a.y, b.y))) - 2);
    const int y1 = std::min(picture->height, static_cast<int>(std::ceil(std::max(a.y, b.y))) + 3);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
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

// The part of the screen where either beam landed more than a trace, with a
// margin: the strips show it across the picture.
void lit_span(const std::vector<double>& a, const std::vector<double>& b, double peak, double* lo,
              double* hi) {
    const size_t bins = a.size() / 3;
    size_t first = bins;
    size_t last = 0;
    for (size_t k = 0; k < bins; ++k) {
        for (int c = 0; c < 3; ++c) {
            if (a[k * 3 + c] > 1e-3 * peak || b[k * 3 + c] > 1e-3 * peak) {
                first = std::min(first, k);
                last = std::max(last, k);
            }
        }
    }
    if (first > last) {
        *lo = 0.0;
        *hi = 1.0;
        return;
    }
    const double margin = 0.08 * static_cast<double>(last + 1 - first);
    *lo = std::max(0.0, (static_cast<double>(first) - margin) / static_cast<double>(bins));
    *hi = std::min(1.0, (static_cast<double>(last + 1) + margin) / static_cast<double>(bins));
}

// The energy landed at `along` on the screen, between the bins' middles.
double screen_at(const std::vector<double>& screen, double along, int c) {
    const double bins = static_cast<double>(screen.size() / 3);
    const double position = std::clamp(along * bins - 0.5, 0.0, bins - 1.0);
    const auto below = static_cast<size_t>(position);
    const size_t above = std::min(below + 1, screen.size() / 3 - 1);
    const double s = position - static_cast<double>(below);
    return screen[below * 3 + c] * (1.0 - s) + screen[above * 3 + c] * s;
}

// Below the two pictures, the two screens' spectra side by side, one over
// the other at the same scale along the screen, each labelled, with a tick
// and the initial of each pure hue where that beam sends it: the irisfan
// hues over the upper strip, the reference's wavelengths under the lower.
void draw_strips(const RunResult& run, const BeamComparison& comparison, double peak,
                 const std::string& white_label, const std::string& reference_label, int top,
                 Picture* picture) {
    const unsigned char grey[3] = {kLabelGrey, kLabelGrey, kLabelGrey};
    const int left = 16 + std::max(text_width(white_label, 2), text_width(reference_label, 2));
    const int right = picture->width - 12;
    if (right - left < 16 || !(peak > 0.0)) {
        return;
    }
    double lo;
    double hi;
    lit_span(run.white.screen, run.reference->beam.screen, peak, &lo, &hi);
    const int upper = top + 26;  // the upper strip's first row
    const int lower = upper + kStripRows;
    const std::vector<double>* screens[2] = {&run.white.screen, &run.reference->beam.screen};
    for (int x = left; x < right; ++x) {
        const double along = lo + (hi - lo) * (x + 0.5 - left) / (right - left);
        for (int s = 0; s < 2; ++s) {
            unsigned char colour[3];
            for (int c = 0; c < 3; ++c) {
                colour[c] = to_byte(srgb_encode(screen_at(*screens[s], along, c) / peak));
            }
            for (int y = upper + s * kStripRows; y < upper + (s + 1) * kStripRows; ++y) {
                unsigned char* pixel =
                    &picture->rgb[(static_cast<size_t>(y) * picture->width + x) * 3];
                std::copy(colour, colour + 3, pixel);
            }
        }
    }
    draw_text(picture, 8, upper + (kStripRows - 2 * kTextHeight) / 2, white_label, 2, grey);
    draw_text(picture, 8, lower + (kStripRows - 2 * kTextHeight) / 2, reference_label, 2, grey);
    for (const HueComparison& hue : comparison.hues) {
        const double marks[2] = {hue.irisfan_along, hue.reference_along};
        for (int s = 0; s < 2; ++s) {
            if (!std::isfinite(marks[s]) || marks[s] < lo || marks[s] > hi) {
                continue;
            }
            const int x =
                left + static_cast<int>(std::lround((marks[s] - lo) / (hi - lo) * (right - left)));
            const int tick_top = s == 0 ? upper - 6 : lower + kStripRows;
            for (int y = tick_top; y < tick_top + 6; ++y) {
                for (int dx = 0; dx < 2; ++dx) {
                    if (x + dx < picture->width) {
                        unsigned char* pixel =
                            &picture->rgb[(static_cast<size_t>(y) * picture->width + x + dx) * 3];
                        std::copy(grey, grey + 3, pixel);
                    }
                }
            }
            const std::string initial(1, static_cast<char>(std::toupper(hue.name[0])));
            const int text_top = s == 0 ? upper - 8 - 2 * kTextHeight - 2 : lower + kStripRows + 8;
            draw_text(picture, x + 1 - text_width(initial, 2) / 2, text_top, initial, 2, grey);
        }
    }
}

void append_bytes(void* context, void* data, int size) {
    auto* bytes = static_cast<std::vector<unsigned char>*>(context);
    const auto* begin = static_cast<const unsigned char*>(data);
    bytes->insert(bytes->end(), begin, begin + size);
}

}  // namespace

Picture compose_picture(const RunResult& run, const SceneGeometry& scene) {
    return compose_panel(run.white.image, run.white.screen, screen_peak(run.white.screen),
                         run.frame, scene);
}

Picture compose_comparison_picture(const RunResult& run, const SceneGeometry& scene,
                                   const BeamComparison& comparison, const std::string& white_label,
                                   const std::string& reference_label) {
    // One exposure for both: the fans are drawn alike, the screens share a peak.
    const double peak =
        std::max(screen_peak(run.white.screen), screen_peak(run.reference->beam.screen));
    const Picture white = compose_panel(run.white.image, run.white.screen, peak, run.frame, scene);
    const Picture reference = compose_panel(run.reference->beam.image, run.reference->beam.screen,
                                            peak, run.frame, scene);
    const int width = white.width;
    const int height = white.height;
    Picture picture{width, 2 * height + kComparisonPixels, {}};
    picture.rgb.assign(static_cast<size_t>(picture.width) * picture.height * 3, 0);
    std::copy(white.rgb.begin(), white.rgb.end(), picture.rgb.begin());
    std::copy(reference.rgb.begin(), reference.rgb.end(),
              picture.rgb.begin() + static_cast<std::ptrdiff_t>(white.rgb.size()));
    const unsigned char grey[3] = {kLabelGrey, kLabelGrey, kLabelGrey};
    for (int x = 0; x < width; ++x) {
        for (int y : {height, 2 * height}) {
            unsigned char* pixel = &picture.rgb[(static_cast<size_t>(y) * width + x) * 3];
            pixel[0] = pixel[1] = pixel[2] = kLabelGrey / 2;
        }
    }
    draw_text(&picture, 8, 8, white_label, 2, grey);
    draw_text(&picture, 8, height + 8, reference_label, 2, grey);
    draw_strips(run, comparison, peak, white_label, reference_label, 2 * height, &picture);
    return picture;
}

std::vector<unsigned char> encode_png(const Picture& picture) {
    std::vector<unsigned char> bytes;
    stbi_write_png_to_func(append_bytes, &bytes, picture.width, picture.height, 3,
                           picture.rgb.data(), picture.width * 3);
    return bytes;
}
