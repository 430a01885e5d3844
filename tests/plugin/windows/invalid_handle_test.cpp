// SPDX-License-Identifier: Apache-2.0
// A handle that is no module at all, which Windows can be asked about safely:
// every lookup fails with the system's code for it, and nothing is stored.
#include <windows.h>

#include <cstdio>
#include <string>

#include "tests/support/library_fixture.h"

namespace {

using InvalidHandleTest = LibraryTest;

TEST_F(InvalidHandleTest, LookupFailsWithTheSystemsCode) {
    // Readable memory without a module's headers.
    alignas(4096) static unsigned char not_a_module[4096] = {};
    ASSERT_EQ(loaded_irisfan().set_module_handle(not_a_module), 0);
    std::string expected;
    for (const char* name : {"mi_random", "mi_refraction_dir", "mi_photon_transmission_specular"}) {
        char line[200];
        std::snprintf(line, sizeof line, "dlsym failed on \"%s\" (handle: %08x error: %d)\n", name,
                      static_cast<unsigned>(reinterpret_cast<uintptr_t>(not_a_module)),
                      static_cast<int>(ERROR_MOD_NOT_FOUND));
        expected += line;
    }
    for (int photon = 0; photon < 2; ++photon) {
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(send({1, 1, 1, 0}), 1);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), expected);
    }
    EXPECT_TRUE(host_recorder().calls.empty());
}

}  // namespace
