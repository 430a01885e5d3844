/*
 * Replays the recorded host calls of one photon against the sequence the rules demand and reports
 * the first departure as text. A single cursor moves through the recording: parameter evaluations,
 * a random draw for white photons only, the refraction, then the transmission. Values taken from
 * earlier calls decide what later ones must carry. With only the first parameter connected, a
 * white photon must make four calls and a coloured one three.
 */
#include "photon_checks.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <sstream>

namespace {

uint32_t float_bits(float value) {
    uint32_t b;
    std::memcpy(&b, &value, sizeof b);
    return b;
}

// Equal bit patterns, or NaN on both sides: IEEE arithmetic fixes no payload.
bool same_float(float actual, float expected) {
    return float_bits(actual) == float_bits(expected) ||
           (std::isnan(actual) && std::isnan(expected));
}

// Compares bytes, so 0.0 and -0.0 differ and a NaN equals its own copy.
bool same_record(const Color& a, const Color& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

const char* kind_name(HostCallKind kind) {
    switch (kind) {
        case HostCallKind::random:
            return "mi_random";
        case HostCallKind::phen_eval:
            return "mi_phen_eval";
        case HostCallKind::refraction_dir:
            return "mi_refraction_dir";
        case HostCallKind::photon_transmission_specular:
            return "mi_photon_transmission_specular";
    }
    return "?";
}

}  // namespace

// The slots are read here, after the photon ran, so params must still hold what that run saw.
// energy_before has to be a copy taken beforehand.
std::string broken_photon_rule(const Color* energy, const Color& energy_before,
                               const RenderState* state, const irisfan_params* params,
                               const PhotonExpectation& expected,
                               const std::vector<HostCall>& calls) {
    std::ostringstream why;
    const Color& e = energy_before;
    // Written as negated comparisons so that three NaN channels count as white, which r == g && g
    // == b would not.
    const bool white = !(e.r < e.g || e.r > e.g || e.g < e.b || e.g > e.b);
    why << (white ? "white" : "coloured") << " photon: ";
    size_t next = 0;
    // Leaves the cursor alone; the caller advances it after a match. On a mismatch the reason is
    // already in the text.
    auto expect_call = [&](HostCallKind kind) {
        if (next < calls.size() && calls[next].kind == kind) {
            return true;
        }
        why << "call " << next << " is "
            << (next < calls.size() ? kind_name(calls[next].kind) : "missing") << ", expected "
            << kind_name(kind);
        return false;
    };

    const float* const slots[5] = {&params->ior_red, &params->ior_magenta, &params->boost_yellow,
                                   &params->boost_cyan, &params->boost_magenta};
    float value[5];
    // Coloured photons use only the two indices, so an evaluation of a boost would fail the next
    // expected call.
    for (unsigned i = 0; i < (white ? 5u : 2u); ++i) {
        value[i] = *slots[i];
        if ((expected.connected >> i & 1u) == 0) {
            continue;
        }
        if (!expect_call(HostCallKind::phen_eval)) {
            return why.str() + " for the parameter at byte " + std::to_string(4 * i);
        }
        const HostCall& eval = calls[next++];
        if (eval.parameter != slots[i] || eval.state != state) {
            why << "parameter at byte " << 4 * i << " evaluated with another slot or state";
            return why.str();
        }
        // A null result leaves the slot's own value in force.
        if (eval.phen_eval_result != nullptr) {
            std::memcpy(&value[i], eval.phen_eval_result, sizeof value[i]);
        }
    }

    double t = 0.0;
    if (white) {
        if (!expect_call(HostCallKind::random)) {
            return why.str();
        }
        t = calls[next++].random_result;
    }

    if (!expect_call(HostCallKind::refraction_dir)) {
        return why.str();
    }
    const HostCall& refraction = calls[next++];
    // The side the photon comes from is first: (1.0, index) entering, (index, 1.0) leaving.
    const float outside = expected.entering ? refraction.ior_in : refraction.ior_out;
    const float index = expected.entering ? refraction.ior_out : refraction.ior_in;
    if (refraction.state != state || float_bits(outside) != float_bits(1.0f)) {
        why << "refracted (" << refraction.ior_in << ", " << refraction.ior_out << ") while "
            << (expected.entering ? "entering" : "leaving");
        return why.str();
    }
    if (white) {
        const double red = static_cast<double>(value[0]);
        // Stays in double until one final rounding: 1.5 to 1.7 at t = 0.1205 gives 1.5241001,
        // while a float t would give 1.5241.
        const float expected_index =
            static_cast<float>((static_cast<double>(value[1]) - red) * t + red);
        if (!same_float(index, expected_index)) {
            why << "index " << index << " at t = " << t << ", expected " << expected_index;
            return why.str();
        }
    }

    if (!expect_call(HostCallKind::photon_transmission_specular)) {
        return why.str();
    }
    const HostCall& sent = calls[next++];
    if (sent.state != state || sent.sent_direction != refraction.direction) {
        return why.str() + "sent on with another state or direction record";
    }
    // Compares bits, so a fourth value of -0.0 fails too.
    if (white && (sent.energy == energy || float_bits(sent.energy_value.a) != 0)) {
        return why.str() + "not sent on in a new record with a fourth value of 0";
    }
    if (!white && (sent.energy != energy || !same_record(sent.energy_value, energy_before))) {
        return why.str() + "not sent on in the host's own, unchanged record";
    }
    if (next != calls.size()) {
        // Cannot wrap, since the cursor only advances past calls that exist.
        why << calls.size() - next << " calls after the transmission";
        return why.str();
    }
    return "";
}
