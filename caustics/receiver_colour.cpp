// SPDX-License-Identifier: Apache-2.0
#include "caustics/receiver_colour.h"

#include <cstdint>

#include "caustics/portable_exp.h"

namespace {

// Each byte's linear value by the sRGB curve, worked out once by the host's
// own arithmetic, so that a texel is the same bits on every platform.
struct SrgbTable {
    double linear[256];
    SrgbTable() {
        for (int k = 0; k < 256; ++k) {
            const double c = k / 255.0;
            linear[k] =
                c <= 0.04045 ? c / 12.92 : portable_exp(2.4 * portable_log((c + 0.055) / 1.055));
        }
    }
};
const SrgbTable kSrgb;

// The whole number at or below x, for |x| below 2^62, by conversion: the
// eye path calls no mathematics library.
double whole_below(double x) {
    const double t = static_cast<double>(static_cast<int64_t>(x));
    return t > x ? t - 1.0 : t;
}

// Texel index k of n along one axis, by the axis's wrap.
int wrapped(long long k, int n, TextureWrap wrap) {
    switch (wrap) {
        case TextureWrap::clamp_to_edge:
            return static_cast<int>(k < 0 ? 0 : k >= n ? n - 1 : k);
        case TextureWrap::mirrored_repeat: {
            const long long period = 2LL * n;
            long long m = k % period;
            if (m < 0) {
                m += period;
            }
            return static_cast<int>(m < n ? m : period - 1 - m);
        }
        case TextureWrap::repeat:
        default: {
            long long m = k % n;
            return static_cast<int>(m < 0 ? m + n : m);
        }
    }
}

Rgb texel(const Texture& t, int x, int y) {
    const uint8_t* p =
        &t.rgb[(static_cast<size_t>(y) * static_cast<size_t>(t.width) + static_cast<size_t>(x)) *
               3];
    return {kSrgb.linear[p[0]], kSrgb.linear[p[1]], kSrgb.linear[p[2]]};
}

// Far beyond any texture, where a coordinate stops meaning a place in it.
constexpr double kFarthest = 1e9;

double bounded(double c) {
    return c < -kFarthest ? -kFarthest : c > kFarthest ? kFarthest : c;
}

}  // namespace

Rgb texture_colour(const Texture& texture, double u, double v) {
    // In texels, their centres at half-integers.
    const double x = bounded(u) * texture.width - 0.5;
    const double y = bounded(v) * texture.height - 0.5;
    const double x0 = whole_below(x), y0 = whole_below(y);
    const long long i = static_cast<long long>(x0), j = static_cast<long long>(y0);
    const double fx = x - x0, fy = y - y0;
    const auto at = [&](long long a, long long b) {
        return texel(texture, wrapped(a, texture.width, texture.wrap_s),
                     wrapped(b, texture.height, texture.wrap_t));
    };
    if (texture.nearest) {
        return at(fx < 0.5 ? i : i + 1, fy < 0.5 ? j : j + 1);
    }
    return (1.0 - fy) * ((1.0 - fx) * at(i, j) + fx * at(i + 1, j)) +
           fy * ((1.0 - fx) * at(i, j + 1) + fx * at(i + 1, j + 1));
}

Rgb receiver_colour(const Scene& scene, const Hit& hit) {
    const Material& material = scene.materials[scene.triangles[hit.triangle].material];
    const TextureUse& use = material.base_texture;
    if (use.texture < 0 || scene.texcoords.empty()) {
        return material.base_colour;
    }
    const TriangleUv& corners = scene.texcoords[hit.triangle];
    const double w0 = 1.0 - hit.u - hit.v;
    double uv[2];
    for (int k = 0; k < 2; ++k) {
        uv[k] = w0 * corners.uv[0][k] + hit.u * corners.uv[1][k] + hit.v * corners.uv[2][k];
    }
    const double* m = use.transform;
    const double u = m[0] * uv[0] + m[1] * uv[1] + m[2];
    const double v = m[3] * uv[0] + m[4] * uv[1] + m[5];
    return material.base_colour *
           texture_colour(scene.textures[static_cast<size_t>(use.texture)], u, v);
}
