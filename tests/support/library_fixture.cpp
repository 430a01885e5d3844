// SPDX-License-Identifier: Apache-2.0
#include "tests/support/library_fixture.h"

#include <cstdlib>
#include <string>

#include "standin/host_seam.h"
#include "tests/support/load_or_abort.h"

// Loads the library on first use and drives single photons through it. The fixture hands over the
// module handle and clears the recorder; see() then scripts a draw, sends, and reads the recorded
// calls back through calls_of().
const ShaderLibrary& loaded_irisfan() {
    static const ShaderLibrary library = load_or_abort(IRISFAN_LIBRARY_PATH);
    return library;
}

std::vector<HostCall> calls_of(HostFunction kind) {
    std::vector<HostCall> found;
    for (const HostCall& call : host_recorder().calls) {
        if (call.kind == kind) {
            found.push_back(call);
        }
    }
    return found;
}

void LibraryTest::SetUp() {
    ASSERT_EQ(loaded_irisfan().set_module_handle(standin_self_module()), 0);
    reset_host_recorder();
}

SeenByHost LibraryTest::see(Color energy, double t) {
    // Clears earlier calls, so the counts below cover this photon alone.
    reset_host_recorder();
    host_recorder().script.random_results = {t};
    EXPECT_EQ(send(energy), 1);
    const auto refraction = calls_of(HostFunction::refraction_dir);
    const auto sent = calls_of(HostFunction::photon_transmission_specular);
    EXPECT_EQ(refraction.size(), 1u);
    EXPECT_EQ(sent.size(), 1u);
    // EXPECT_EQ does not stop the function, so this return keeps the indexing below off empty
    // vectors.
    if (refraction.size() != 1 || sent.size() != 1) {
        return SeenByHost{};
    }
    return {refraction[0].ior_in, refraction[0].ior_out, sent[0].energy_value,
            calls_of(HostFunction::random).size()};
}
