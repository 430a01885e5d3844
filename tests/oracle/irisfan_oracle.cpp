// SPDX-License-Identifier: Apache-2.0
// irisfan-oracle: the shader's rules written the plain way, as a first
// implementation has them. Each rule is a function of its own, kept out of
// line, with a branch for each piece and no thought for cost; every export is
// its own, and only the binding of host functions is the library's. Built as
// a plug-in like irisfan.so, it is what the differential test and the fuzzer
// compare the library with, bit for bit, and what the benchmarks and the
// instruction count measure it against. A rule changes here and in plugin/,
// and nowhere else.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "irisfan/irisfan.h"
#include "plugin/host_calls.h"

#define ORACLE_RULE __attribute__((noinline))

namespace {

// The index outside the material.
constexpr float kOutsideIor = 1.0f;

// Where both operands of a product or a sum are NaNs, IEEE arithmetic passes
// one of them on, quietened, and leaves open which. The library's choice is
// not the same in every product, so the oracle names it: the operand written
// first is the one whose NaN goes on.
double quietened(double nan) {
    uint64_t b;
    std::memcpy(&b, &nan, sizeof b);
    b |= uint64_t{1} << 51;
    std::memcpy(&nan, &b, sizeof b);
    return nan;
}

double product(double nan_first, double other) {
    if (std::isnan(nan_first)) {
        return quietened(nan_first);
    }
    if (std::isnan(other)) {
        return quietened(other);
    }
    return nan_first * other;
}

double sum(double nan_first, double other) {
    if (std::isnan(nan_first)) {
        return quietened(nan_first);
    }
    if (std::isnan(other)) {
        return quietened(other);
    }
    return nan_first + other;
}

// The value of the parameter whose slot is `slot`. The descriptor is looked
// up afresh for each parameter. With no state or no descriptor no connection
// can be described, and when the host gives no address for an evaluated
// value the slot is read instead: the library's choices.
ORACLE_RULE float read_param(const RenderState* state, const float* slot) {
    if (state == nullptr || state->current_shader == nullptr) {
        return *slot;
    }
    const int32_t connection_offset = state->current_shader->connection_offset;
    if (connection_offset == 0) {
        return *slot;
    }
    // Formed as an integer: the word may lie anywhere, unaligned.
    const uintptr_t word_address =
        reinterpret_cast<uintptr_t>(slot) + static_cast<uintptr_t>(connection_offset);
    uint32_t connection_word;
    std::memcpy(&connection_word, reinterpret_cast<const void*>(word_address),
                sizeof connection_word);
    if (connection_word == 0) {
        return *slot;
    }
    const void* value = host_phen_eval(state, slot);
    if (value == nullptr) {
        return *slot;
    }
    float result;
    std::memcpy(&result, value, sizeof result);
    return result;
}

// Coloured when red is less or greater than green, or green less or greater
// than blue; red is never compared with blue.
ORACLE_RULE bool is_white(const Color* energy) {
    const bool red_differs = energy->r < energy->g || energy->r > energy->g;
    const bool green_differs = energy->g < energy->b || energy->g > energy->b;
    return !red_differs && !green_differs;
}

// 1 when the photon enters the material, 0 when it leaves: the parity of the
// passages through surfaces of this shader up the chain. A state counts when
// it is a transmitted photon whose parent ran the current state's shader.
ORACLE_RULE int photon_entering(const RenderState* state) {
    if (state == nullptr) {
        return 1;  // the library's choice: no history, so outside
    }
    const ShaderDescriptor* shader = state->current_shader;
    unsigned passages = 0;
    for (const RenderState* s = state; s != nullptr; s = s->parent_state) {
        const bool transmitted =
            s->ray_type >= kRayTransmitFirst && s->ray_type <= kRayTransmitLast;
        if (transmitted && s->parent_state != nullptr &&
            s->parent_state->current_shader == shader) {
            passages += 1;
        }
    }
    return passages % 2 == 0 ? 1 : 0;
}

// (ior_magenta - ior_red) x t + ior_red in double, rounded once; of two NaNs
// the one from the left goes on at each step.
ORACLE_RULE float ior_at(float ior_red, float ior_magenta, double t) {
    const double difference = static_cast<double>(ior_magenta) - static_cast<double>(ior_red);
    return static_cast<float>(sum(product(difference, t), static_cast<double>(ior_red)));
}

// The colour ramp, from s = 2.5t; the thresholds are the doubles 0.4 and 0.8,
// and a NaN t lands in the lowest piece. The fourth value is 0.
ORACLE_RULE Color spectrum_weights(double t) {
    const double s = 2.5 * t;
    Color weights = {0.0f, 0.0f, 0.0f, 0.0f};
    if (t >= 0.8) {
        weights.r = static_cast<float>(s - 2.0);
        weights.b = static_cast<float>(3.0 - s);
    } else if (t >= 0.4) {
        weights.g = static_cast<float>(2.0 - s);
        weights.b = static_cast<float>(s - 1.0);
    } else {
        weights.r = static_cast<float>(1.0 - s);
        weights.g = static_cast<float>(s);
    }
    return weights;
}

// The energy factor, each piece in the order written, rounded once.
ORACLE_RULE float spectrum_boost(double t, float boost_yellow, float boost_cyan,
                                 float boost_magenta) {
    const double yellow = static_cast<double>(boost_yellow);
    const double cyan = static_cast<double>(boost_cyan);
    const double magenta = static_cast<double>(boost_magenta);
    if (t >= 1.0) {
        return 0.0f;
    }
    if (t >= 0.8) {
        return static_cast<float>((5.0 * t - 4.0) * magenta + 1.0);
    }
    if (t >= 0.6) {
        return static_cast<float>((4.0 - 5.0 * t) * cyan + 1.0);
    }
    if (t >= 0.4) {
        return static_cast<float>((5.0 * t - 2.0) * cyan + 1.0);
    }
    if (t >= 0.2) {
        return static_cast<float>((2.0 - 5.0 * t) * yellow + 1.0);
    }
    // t x boost_yellow, where boost_yellow's NaN goes on before t's.
    return static_cast<float>(product(yellow, t) * 5.0 + 1.0);
}

// For each channel weight x incoming x factor, in double, rounded once. Of
// two NaNs, red and green pass on the weight's, then the incoming channel's,
// before the factor's. Blue's order is the compiler's in the library
// (split_energy.h writes it as plain arithmetic), and its two builds differ:
// irisfan.dll passes on the product's NaN before the factor's, as red and
// green do, while irisfan.so passes on the factor's first.
ORACLE_RULE Color outgoing_energy(const Color& weights, const Color* incoming, float factor) {
    const double f = static_cast<double>(factor);
    const auto weighted = [](float weight, float channel) {
        return product(static_cast<double>(weight), static_cast<double>(channel));
    };
#if defined(_WIN32)
    const double blue = product(weighted(weights.b, incoming->b), f);
#else
    const double blue = product(f, weighted(weights.b, incoming->b));
#endif
    return {static_cast<float>(product(weighted(weights.r, incoming->r), f)),
            static_cast<float>(product(weighted(weights.g, incoming->g), f)),
            static_cast<float>(blue), 0.0f};
}

// The spectrum position of a coloured photon: the dominant channel, the
// channels divided by it, and the formula the dominant channel picks.
ORACLE_RULE float estimate_position(const Color* energy) {
    const float starting_maximum = -1e36f;
    const double slope = static_cast<double>(0.2f);
    const double green_base = static_cast<double>(0.4f);
    const double blue_base = static_cast<double>(0.8f);

    enum Channel { none, red, green, blue };
    Channel dominant = none;
    float maximum = starting_maximum;
    if (energy->r > maximum) {
        dominant = red;
        maximum = energy->r;
    }
    if (!(energy->g <= maximum)) {
        dominant = green;
        maximum = energy->g;
    }
    if (!(energy->b <= maximum)) {
        dominant = blue;
        maximum = energy->b;
    }

    const double max = static_cast<double>(maximum);
    const double r = static_cast<double>(static_cast<float>(static_cast<double>(energy->r) / max));
    const double g = static_cast<double>(static_cast<float>(static_cast<double>(energy->g) / max));
    const double b = static_cast<double>(static_cast<float>(static_cast<double>(energy->b) / max));

    if (dominant == red) {
        return static_cast<float>(slope * g);
    }
    if (dominant == green) {
        if (r > b) {
            return static_cast<float>(green_base - slope * r);
        }
        return static_cast<float>(green_base + slope * b);
    }
    if (dominant == blue) {
        if (g > r) {
            return static_cast<float>(blue_base - slope * g);
        }
        return static_cast<float>(blue_base + slope * r);
    }
    return 0.0f;  // the library's choice for no dominant channel: the red end
}

// The index of the side the photon comes from goes first.
ORACLE_RULE void refract(Vector* direction, const RenderState* state, float ior) {
    if (photon_entering(state) == 1) {
        host_refraction_dir(direction, state, kOutsideIor, ior);
    } else {
        host_refraction_dir(direction, state, ior, kOutsideIor);
    }
}

ORACLE_RULE void send_white_photon(const Color* energy, const RenderState* state,
                                   const irisfan_params* params) {
    const float ior_red = read_param(state, &params->ior_red);
    const float ior_magenta = read_param(state, &params->ior_magenta);
    const float boost_yellow = read_param(state, &params->boost_yellow);
    const float boost_cyan = read_param(state, &params->boost_cyan);
    const float boost_magenta = read_param(state, &params->boost_magenta);
    const double t = host_random();
    const float ior = ior_at(ior_red, ior_magenta, t);
    const Color weights = spectrum_weights(t);
    const float factor = spectrum_boost(t, boost_yellow, boost_cyan, boost_magenta);
    // The library's choice: the host never sees uninitialised bytes.
    Vector direction = {0.0f, 0.0f, 0.0f};
    refract(&direction, state, ior);
    const Color outgoing = outgoing_energy(weights, energy, factor);
    host_photon_transmission_specular(&outgoing, state, &direction);
}

ORACLE_RULE void send_coloured_photon(const Color* energy, const RenderState* state,
                                      const irisfan_params* params) {
    const float t = estimate_position(energy);
    const float ior_red = read_param(state, &params->ior_red);
    const float ior_magenta = read_param(state, &params->ior_magenta);
    const float ior = ior_at(ior_red, ior_magenta, static_cast<double>(t));
    Vector direction = {0.0f, 0.0f, 0.0f};
    refract(&direction, state, ior);
    host_photon_transmission_specular(energy, state, &direction);
}

}  // namespace

IRISFAN_EXPORT int IRISFAN_CALL irisfan_version(void) {
    return 1;
}

IRISFAN_EXPORT void IRISFAN_CALL irisfan_init(RenderState*, irisfan_params* params,
                                              HostBoolean* init_req) {
    // The library's choice: with no flag to store to, nothing is written.
    if (params == nullptr && init_req != nullptr) {
        *init_req = 0;
    }
}

IRISFAN_EXPORT void IRISFAN_CALL irisfan_exit(RenderState*, irisfan_params*) {}

IRISFAN_EXPORT HostBoolean IRISFAN_CALL irisfan(Color* energy, RenderState* state,
                                                irisfan_params* params) {
    if (is_white(energy)) {
        send_white_photon(energy, state, params);
    } else {
        send_coloured_photon(energy, state, params);
    }
    return 1;
}
