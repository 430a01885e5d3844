// SPDX-License-Identifier: Apache-2.0
#include "caustics/stored_photon.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "caustics/power_of_two.h"
#include "standin/photon_stream.h"  // mix64

namespace {

// Power: three signed 8-bit mantissas (bytes 0 to 2: red, green, blue) and a
// shared exponent (byte 3): a channel is m * 2^(e - kExponentBias -
// kMantissaBits), the largest |m| from 64 to 127. Signed because a
// wavelength's colour in linear sRGB can be negative outside the gamut, and
// the photon map must sum such photons as they are.
constexpr int kMantissaBits = 7;
constexpr int kMaxMantissa = (1 << kMantissaBits) - 1;
constexpr int kExponentBias = 128;

// The e with 2^(e - 1) <= x < 2^e, for a normal positive x, from its bits:
// frexp's exponent.
int binary_exponent(double x) {
    uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return static_cast<int>(bits >> 52) - 1022;
}

// Draws in [0, 1), one for each channel, fixed by the photon's position.
// Rounding up with the chance of the fraction left over makes the stored
// power right on average: rounding to the nearest would bias every photon of
// one power the same way, by up to 0.8 %. One hash gives all three, 21 bits
// each: a finer draw would move the mean by less than 2^-21 of a step.
constexpr int kDitherBits = 21;
constexpr uint32_t kDitherMask = (uint32_t{1} << kDitherBits) - 1;
constexpr double kDitherStep = 1.0 / (kDitherMask + 1.0);

struct Dither {
    double channel[3];
};

Dither dither(const float position[3]) {
    uint32_t bits[3];
    std::memcpy(bits, position, sizeof bits);
    const uint64_t hash = mix64((static_cast<uint64_t>(bits[0]) << 32 | bits[1]) ^
                                static_cast<uint64_t>(bits[2]) * 0xD1B54A32D192ED03ull);
    Dither d;
    for (int c = 0; c < 3; ++c) {
        const uint32_t draw = static_cast<uint32_t>(hash >> (kDitherBits * c)) & kDitherMask;
        d.channel[c] = static_cast<double>(draw) * kDitherStep;
    }
    return d;
}

uint32_t encode_power(Rgb power, const float position[3]) {
    double channels[3] = {power.r, power.g, power.b};
    // Every channel is checked: the largest alone would pass over a NaN in
    // the others, whose mantissa no conversion can make.
    if (!std::isfinite(power.r) || !std::isfinite(power.g) || !std::isfinite(power.b)) {
        return 0;
    }
    double largest = std::max({std::fabs(power.r), std::fabs(power.g), std::fabs(power.b)});
    if (!(largest > 0.0)) {
        return 0;
    }
    // Beyond the exponent's range the power saturates, its colour kept.
    constexpr double kGreatest = 0x1.fcp126;  // 127 * 2^(127 - kMantissaBits)
    if (largest > kGreatest) {
        for (double& c : channels) {
            c *= kGreatest / largest;
        }
        largest = kGreatest;
    }
    // Too small to tell from nothing: its exponent below would be under 1.
    if (largest < 0x1p-128) {
        return 0;
    }
    int exponent = binary_exponent(largest);  // largest < 2^exponent
    const Dither draws = dither(position);
    // Dithering can carry the largest to 2^kMantissaBits: one exponent more.
    for (;;) {
        const double scale = power_of_two(kMantissaBits - exponent);
        int mantissas[3];
        bool fits = true;
        for (int c = 0; c < 3; ++c) {
            // Truncation is the floor here, the sum being from 0 to 129: one
            // instruction where floor takes a sequence without SSE4.1.
            const int m = static_cast<int>(std::fabs(channels[c]) * scale + draws.channel[c]);
            fits = fits && m <= kMaxMantissa;
            mantissas[c] = std::min(m, kMaxMantissa + 1);
            if (channels[c] < 0.0) {
                mantissas[c] = -mantissas[c];
            }
        }
        if (!fits) {
            ++exponent;
            continue;
        }
        const uint32_t e = static_cast<uint32_t>(exponent + kExponentBias);
        return static_cast<uint32_t>(static_cast<uint8_t>(mantissas[0])) |
               static_cast<uint32_t>(static_cast<uint8_t>(mantissas[1])) << 8 |
               static_cast<uint32_t>(static_cast<uint8_t>(mantissas[2])) << 16 | e << 24;
    }
}

Rgb decode_power(uint32_t power) {
    const int e = static_cast<int>(power >> 24);
    if (e == 0) {
        return {0.0, 0.0, 0.0};
    }
    const double scale = power_of_two(e - kExponentBias - kMantissaBits);
    const auto channel = [&](int shift) {
        return static_cast<int8_t>(static_cast<uint8_t>(power >> shift)) * scale;
    };
    return {channel(0), channel(8), channel(16)};
}

// Unit vectors: the octahedron |x| + |y| + |z| = 1 unfolded onto a square,
// its lower half folded out over the corners; each coordinate in 16 bits.
constexpr double kOctScale = 32767.0;

double sign_of(double x) {
    return x < 0.0 ? -1.0 : 1.0;
}

// The whole number nearest y, a half away from zero, as lround gives it,
// for |y| under 2^31: the part past the truncated one is exact.
int round_half_away(double y) {
    const int whole = static_cast<int>(y);
    const double rest = y - whole;
    return rest >= 0.5 ? whole + 1 : rest <= -0.5 ? whole - 1 : whole;
}

}  // namespace

void encode_unit(Vec3 v, int16_t out[2]) {
    const double sum = std::fabs(v.x) + std::fabs(v.y) + std::fabs(v.z);
    if (!(sum > 0.0)) {
        out[0] = out[1] = 0;  // no direction: +z
        return;
    }
    double x = v.x / sum, y = v.y / sum;
    if (v.z < 0.0) {
        const double fx = (1.0 - std::fabs(y)) * sign_of(x);
        const double fy = (1.0 - std::fabs(x)) * sign_of(y);
        x = fx;
        y = fy;
    }
    out[0] = static_cast<int16_t>(round_half_away(x * kOctScale));
    out[1] = static_cast<int16_t>(round_half_away(y * kOctScale));
}

Vec3 decode_unit(const int16_t in[2]) {
    double x = in[0] / kOctScale, y = in[1] / kOctScale;
    const double z = 1.0 - std::fabs(x) - std::fabs(y);
    if (z < 0.0) {
        const double fx = (1.0 - std::fabs(y)) * sign_of(x);
        const double fy = (1.0 - std::fabs(x)) * sign_of(y);
        x = fx;
        y = fy;
    }
    return normalize({x, y, z});
}

StoredPhoton store_photon(Vec3 position, Rgb power, Vec3 normal, Vec3 incoming) {
    StoredPhoton photon{};
    photon.position[0] = static_cast<float>(position.x);
    photon.position[1] = static_cast<float>(position.y);
    photon.position[2] = static_cast<float>(position.z);
    photon.power = encode_power(power, photon.position);
    encode_unit(normal, photon.normal);
    encode_unit(incoming, photon.incoming);
    return photon;
}

Vec3 photon_position(const StoredPhoton& photon) {
    return {photon.position[0], photon.position[1], photon.position[2]};
}

Rgb photon_power(const StoredPhoton& photon) {
    return decode_power(photon.power);
}

Vec3 photon_normal(const StoredPhoton& photon) {
    return decode_unit(photon.normal);
}

Vec3 photon_incoming(const StoredPhoton& photon) {
    return decode_unit(photon.incoming);
}
