// SPDX-License-Identifier: Apache-2.0
// A host that redirects its standard error with SetStdHandle gets the
// library's diagnostics there: the library fetches the handle for each line,
// rather than keeping the one it found first or writing to the C runtime's
// stream.
#include <windows.h>

#include <cstdio>
#include <string>

#include "standin/host_seam.h"
#include "tests/support/library_fixture.h"

namespace {

using StdHandleTest = LibraryTest;

// Everything written to the pipe until its write end was closed.
std::string drain(HANDLE read_end) {
    std::string text;
    char buffer[512];
    DWORD got = 0;
    while (ReadFile(read_end, buffer, sizeof buffer, &got, nullptr) && got > 0) {
        text.append(buffer, got);
    }
    return text;
}

TEST_F(StdHandleTest, DiagnosticsGoWhereTheHostRedirectedStandardError) {
    std::string error;
    void* module = standin_open_module(NO_HOST_FUNCTIONS_MODULE_PATH, &error);
    ASSERT_NE(module, nullptr) << error;
    ASSERT_EQ(loaded_irisfan().set_module_handle(module), 0);
    std::string expected;
    for (const char* name : {"mi_refraction_dir", "mi_photon_transmission_specular"}) {
        char line[200];
        std::snprintf(line, sizeof line, "dlsym failed on \"%s\" (handle: %08x error: %d)\n", name,
                      static_cast<unsigned>(reinterpret_cast<uintptr_t>(module)),
                      IRISFAN_LOOKUP_ERROR);
        expected += line;
    }

    // The lookups fail once before the redirection, so that a library that
    // kept the first handle it fetched would go on writing to that one.
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(send({1, 0, 0, 0}), 1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), expected);

    HANDLE read_end = nullptr;
    HANDLE write_end = nullptr;
    ASSERT_TRUE(CreatePipe(&read_end, &write_end, nullptr, 1 << 16));
    const HANDLE host_stderr = GetStdHandle(STD_ERROR_HANDLE);
    ASSERT_TRUE(SetStdHandle(STD_ERROR_HANDLE, write_end));
    const int result = send({1, 0, 0, 0});
    SetStdHandle(STD_ERROR_HANDLE, host_stderr);
    CloseHandle(write_end);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(drain(read_end), expected);
    CloseHandle(read_end);

    ASSERT_EQ(loaded_irisfan().set_module_handle(standin_self_module()), 0);
    standin_close_module(module);
}

}  // namespace
