// The shader's rules written the plain way, as a first implementation has
// them: one function for each rule, not inlined, a branch for each piece of the
// ramp, and no thought for cost. Only the position of a coloured photon is the
// library's own estimate_position, which is plain code already, called here
// as a function of its own. Built with irisfan.so's binding and exports, it is
// what the benchmark and the instruction count measure the library against;
// the straightforward tests check it gives the library's bits.
#include <cstdint>
#include <cstring>

#include "irisfan/irisfan.h"
#include "plugin/estimate_position.h"
#include "plugin/host_calls.h"

#define STRAIGHTFORWARD __attribute__((noinline))

namespace {

// Returns the plain value in the slot unless a connection supplies one. That needs a current
// shader with a nonzero connection offset, a nonzero 32-bit word at that offset from the slot, and
// a non-null result from host_phen_eval; if one of these fails, *slot is the answer.
STRAIGHTFORWARD float read_param(const RenderState* state, const float* slot) {
    if (state == nullptr || state->current_shader == nullptr) {
        return *slot;
    }
    const int32_t offset = state->current_shader->connection_offset;
    if (offset == 0) {
        return *slot;
    }
    // The offset counts bytes, hence the char pointer. A negative offset converts to a large
    // uintptr_t and wraps round, stepping back from the slot. Copying with memcpy avoids reading a
    // float's storage through an integer pointer.
    uint32_t connection;
    std::memcpy(&connection, reinterpret_cast<const char*>(slot) + static_cast<uintptr_t>(offset),
                sizeof connection);
    if (connection == 0) {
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

// Walks from the given state towards the root and counts transmissions whose parent state has the
// same shader as the starting state. An even count means the photon is outside and now enters: no
// passage gives 1, one gives 0, two give 1. The root has no parent and is not counted.
STRAIGHTFORWARD int photon_entering(const RenderState* state) {
    if (state == nullptr) {
        return 1;
    }
    int passages = 0;
    for (const RenderState* s = state; s->parent_state != nullptr; s = s->parent_state) {
        const uint32_t type = static_cast<uint32_t>(s->ray_type);
        // One unsigned comparison checks both ends of the range, as a type below kRayTransmitFirst
        // wraps to a huge number and fails.
        if (type - static_cast<uint32_t>(kRayTransmitFirst) <=
                static_cast<uint32_t>(kRayTransmitLast - kRayTransmitFirst) &&
            s->parent_state->current_shader == state->current_shader) {
            ++passages;
        }
    }
    return passages % 2 == 0 ? 1 : 0;
}

// Straight line from ior_red at t = 0 to ior_magenta at t = 1, worked in double and rounded to
// float once.
STRAIGHTFORWARD float ior_at(float ior_red, float ior_magenta, double t) {
    const double red = ior_red;
    return static_cast<float>((static_cast<double>(ior_magenta) - red) * t + red);
}

// Before rounding, the three weights sum to 1 in each piece, and the pieces meet: t = 0.4 gives
// pure green from either side, t = 0.8 pure blue. At t = 0.2, s is 0.5, so red and green get half
// each; towards t = 1 blue falls and red returns to reach half each.
STRAIGHTFORWARD Color spectrum_weights(double t) {
    const double s = 2.5 * t;
    if (t >= 0.8) {
        return {static_cast<float>(s - 2.0), 0.0f, static_cast<float>(3.0 - s), 0.0f};
    }
    if (t >= 0.4) {
        return {0.0f, static_cast<float>(2.0 - s), static_cast<float>(s - 1.0), 0.0f};
    }
    return {static_cast<float>(1.0 - s), static_cast<float>(s), 0.0f, 0.0f};
}

// Three bumps on a base of 1: the factor peaks at 1 + y at t = 0.2 and 1 + c at t = 0.6, is back
// at 1 at t = 0.4 and 0.8, then climbs towards 1 + m. With m = 2, t = 0.9 gives about 0.5 * 2 + 1
// = 2.
STRAIGHTFORWARD float spectrum_boost(double t, float boost_yellow, float boost_cyan,
                                     float boost_magenta) {
    const double y = boost_yellow, c = boost_cyan, m = boost_magenta;
    // From t = 1 on the factor is 0, which makes the outgoing colour black. This test must come
    // before the one for 0.8, which would also accept such a t.
    if (t >= 1.0) {
        return 0.0f;
    }
    if (t >= 0.8) {
        return static_cast<float>((5.0 * t - 4.0) * m + 1.0);
    }
    if (t >= 0.6) {
        return static_cast<float>((4.0 - 5.0 * t) * c + 1.0);
    }
    if (t >= 0.4) {
        return static_cast<float>((5.0 * t - 2.0) * c + 1.0);
    }
    if (t >= 0.2) {
        return static_cast<float>((2.0 - 5.0 * t) * y + 1.0);
    }
    return static_cast<float>((t * y) * 5.0 + 1.0);
}

// The product of two floats is exact in double, so rounding happens just at the last
// multiplication and the conversion back.
STRAIGHTFORWARD float channel(float weight, float incoming, float factor) {
    return static_cast<float>(static_cast<double>(weight) * static_cast<double>(incoming) *
                              static_cast<double>(factor));
}

STRAIGHTFORWARD float position_of_colour(const Color& energy) {
    return estimate_position(energy);
}

// The surroundings count as index 1: an entering photon passes 1 before ior, a leaving one swaps
// the two.
STRAIGHTFORWARD void refract(Vector* direction, const RenderState* state, float ior) {
    if (photon_entering(state)) {
        host_refraction_dir(direction, state, 1.0f, ior);
    } else {
        host_refraction_dir(direction, state, ior, 1.0f);
    }
}

}  // namespace

IRISFAN_EXPORT HostBoolean IRISFAN_CALL irisfan(Color* energy, RenderState* state,
                                                irisfan_params* params) {
    Vector direction = {0.0f, 0.0f, 0.0f};
    // Equal channels count as white, black included. The test is a negation, so a NaN channel, for
    // which each comparison is false, does not make a photon coloured.
    const bool white = !(energy->r < energy->g || energy->r > energy->g || energy->g < energy->b ||
                         energy->g > energy->b);
    if (white) {
        const float ior_red = read_param(state, &params->ior_red);
        const float ior_magenta = read_param(state, &params->ior_magenta);
        const float yellow = read_param(state, &params->boost_yellow);
        const float cyan = read_param(state, &params->boost_cyan);
        const float magenta = read_param(state, &params->boost_magenta);
        // A single draw sets index, weights and boost, so a photon's colour always matches its
        // bend.
        const double t = host_random();
        const float ior = ior_at(ior_red, ior_magenta, t);
        const Color weights = spectrum_weights(t);
        const float factor = spectrum_boost(t, yellow, cyan, magenta);
        refract(&direction, state, ior);
        const Color outgoing = {channel(weights.r, energy->r, factor),
                                channel(weights.g, energy->g, factor),
                                channel(weights.b, energy->b, factor), 0.0f};
        host_photon_transmission_specular(&outgoing, state, &direction);
    } else {
        // A coloured photon draws no random number: its place on the ramp is worked out from its
        // energy, and it bends by the index for that place. The energy goes on unchanged, with no
        // second weighting or boost.
        const float t = position_of_colour(*energy);
        const float ior_red = read_param(state, &params->ior_red);
        const float ior_magenta = read_param(state, &params->ior_magenta);
        refract(&direction, state, ior_at(ior_red, ior_magenta, static_cast<double>(t)));
        host_photon_transmission_specular(energy, state, &direction);
    }
    return 1;
}
