// SPDX-License-Identifier: Apache-2.0
// The rules every photon obeys, whatever values the host hands over: shared by
// the sweep of hostile inputs and the fuzzer, which judge each photon by them.
#pragma once

#include <string>
#include <vector>

#include "irisfan/params.h"
#include "standin/host_recorder.h"

// What the host data implies for one photon, worked out by whoever built it.
struct PhotonExpectation {
    bool entering;       // an even count of passages up the state chain
    unsigned connected;  // bit i: the parameter at byte 4i has a non-zero connection word
};

// Judges the calls the host saw while the library handled one photon:
// - the white test (red against green, green against blue) picks the branch;
// - each connected parameter the branch reads (five for a white photon, two
//   for a coloured one) is evaluated once, in block order, with its slot's
//   address, before any other call; a white photon then draws exactly once;
// - one refraction call, with 1.0 on the side the entering test gives (the
//   index itself is the differential test's, against the oracle);
// - exactly one transmission call, with the refraction's direction record:
//   a coloured photon in the host's own record, its bits unchanged; a white
//   one in a record of the library's whose fourth value is 0;
// - nothing after it.
// Returns an empty string when every rule holds, else says which broke.
std::string broken_photon_rule(const Color* energy, const Color& energy_before,
                               const RenderState* state, const irisfan_params* params,
                               const PhotonExpectation& expected,
                               const std::vector<HostCall>& calls);
