#include "prism/picture.h"

#include <algorithm>
#include <cmath>

#include <stb_image_write.h>

namespace {

// The linear image is about 1 in the white beam; this keeps the beam just
// short of white and lifts the fainter fan, whose energy is spread out.
constexpr double kExposure = 2.0;
constexpr double kOutlineGrey = 0.55;

double srgb_encode(double linear) {
    linear = std::clamp(linear, 0.0, 1.0);
    return linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1.0 / 2.4) - 0.055;
}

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

// Along the back of the screen, each pixel of the screen in the colour of the
// energy that landed on it, the brightest at full strength.
void draw_screen_spectrum(const RunResult& run, const SceneGeometry& scene, Picture* picture) {
    const size_t bins = run.screen.size() / 3;
    double peak = 0.0;
    for (double e : run.screen) {
        peak = std::max(peak, e);
    }
    if (!(peak > 0.0)) {
        return;
    }
    const Frame& frame = run.frame;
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
                pixel[c] = to_byte(srgb_encode(run.screen[bin * 3 + c] / peak));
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

void append_bytes(void* context, void* data, int size) {
    auto* bytes = static_cast<std::vector<unsigned char>*>(context);
    const auto* begin = static_cast<const unsigned char*>(data);
    bytes->insert(bytes->end(), begin, begin + size);
}

}  // namespace

Picture compose_picture(const RunResult& run, const SceneGeometry& scene) {
    Picture picture{run.image.width, run.image.height, {}};
    picture.rgb.resize(run.image.rgb.size());
    tone_map_fan(run.image, &picture);
    draw_screen_spectrum(run, scene, &picture);
    for (const Face& face : scene.faces) {
        draw_outline(&picture, to_pixels(run.frame, face.a), to_pixels(run.frame, face.b));
    }
    draw_outline(&picture, to_pixels(run.frame, scene.screen_a),
                 to_pixels(run.frame, scene.screen_b));
    return picture;
}

std::vector<unsigned char> encode_png(const Picture& picture) {
    std::vector<unsigned char> bytes;
    stbi_write_png_to_func(append_bytes, &bytes, picture.width, picture.height, 3,
                           picture.rgb.data(), picture.width * 3);
    return bytes;
}
