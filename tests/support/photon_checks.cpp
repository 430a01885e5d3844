// SPDX-License-Identifier: Apache-2.0
#include "tests/support/photon_checks.h"

#include <cstdint>
#include <cstring>

#include "standin/printf_string.h"

namespace {

// Replays the recorded calls of one photon against the order the rules demand and reports the
// first mismatch as text. A single cursor, next, moves through the calls: parameter evaluations, a
// draw for white photons, refraction, then transmission. Each stage checks the kind of call before
// reading its fields, and values are compared by bits where exactness matters.
uint32_t float_bits(float value) {
    uint32_t b;
    std::memcpy(&b, &value, sizeof b);
    return b;
}

// Comparing bytes lets a NaN match itself and tells -0 from 0, neither of which == would do.
bool same_record(const Color& a, const Color& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

std::string broken_photon_rule(const Color* energy, const Color& energy_before,
                               const RenderState* state, const irisfan_params* params,
                               const PhotonExpectation& expected,
                               const std::vector<HostCall>& calls) {
    const Color& e = energy_before;
    // Written with < and > so that a NaN counts as equal to its neighbour: (1, NaN, 2) is white,
    // while (1, 1, 2) is coloured.
    const bool white = !(e.r < e.g || e.r > e.g || e.g < e.b || e.g > e.b);
    const std::string photon = white ? "white photon: " : "coloured photon: ";
    size_t next = 0;
    // Leaves next where it is; an empty result also proves that calls[next] exists, so callers may
    // index it and then advance.
    auto wrong_call = [&](HostFunction kind) {
        if (next < calls.size() && calls[next].kind == kind) {
            return std::string();
        }
        return photon +
               printf_string("call %u is %s, expected %s", static_cast<unsigned>(next),
                             next < calls.size() ? host_function_name(calls[next].kind) : "missing",
                             host_function_name(kind));
    };

    const float* const slots[5] = {&params->ior_red, &params->ior_magenta, &params->boost_yellow,
                                   &params->boost_cyan, &params->boost_magenta};
    // With connected = 5 (binary 101), a white photon must evaluate slots 0 and 2, a coloured one
    // only slot 0.
    for (unsigned i = 0; i < (white ? 5u : 2u); ++i) {
        if ((expected.connected >> i & 1u) == 0) {
            continue;
        }
        const std::string wrong = wrong_call(HostFunction::phen_eval);
        if (!wrong.empty()) {
            return wrong + printf_string(" for the parameter at byte %u", 4 * i);
        }
        const HostCall& eval = calls[next++];
        if (eval.parameter != slots[i] || eval.state != state) {
            return photon + printf_string(
                                "parameter at byte %u evaluated with another slot or state", 4 * i);
        }
    }

    if (white) {
        const std::string wrong = wrong_call(HostFunction::random);
        if (!wrong.empty()) {
            return wrong;
        }
        ++next;
    }

    std::string wrong = wrong_call(HostFunction::refraction_dir);
    if (!wrong.empty()) {
        return wrong;
    }
    const HostCall& refraction = calls[next++];
    // The outside index is the incoming one on entry and the outgoing one on exit.
    const float outside = expected.entering ? refraction.ior_in : refraction.ior_out;
    if (refraction.state != state || float_bits(outside) != float_bits(1.0f)) {
        return photon + printf_string("refracted (%.9g, %.9g) while %s",
                                      static_cast<double>(refraction.ior_in),
                                      static_cast<double>(refraction.ior_out),
                                      expected.entering ? "entering" : "leaving");
    }

    wrong = wrong_call(HostFunction::photon_transmission_specular);
    if (!wrong.empty()) {
        return wrong;
    }
    const HostCall& sent = calls[next++];
    if (sent.state != state || sent.sent_direction != refraction.direction) {
        return photon + "sent on with another state or direction record";
    }
    // The bit test rejects -0 as well as other non-zero values.
    if (white && (sent.energy == energy || float_bits(sent.energy_value.a) != 0)) {
        return photon + "not sent on in a new record with a fourth value of 0";
    }
    if (!white && (sent.energy != energy || !same_record(sent.energy_value, energy_before))) {
        return photon + "not sent on in the host's own, unchanged record";
    }
    // By now next equals the number of calls accounted for, so any difference is a surplus.
    if (next != calls.size()) {
        return photon + printf_string("%u calls after the transmission",
                                      static_cast<unsigned>(calls.size() - next));
    }
    return "";
}
