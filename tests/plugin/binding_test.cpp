// SPDX-License-Identifier: Apache-2.0
// Binding host functions by name: the module handle, looking up again after a
// new handle, and the two diagnostics on standard error.
#include <cstdio>
#include <string>

#include "standin/host_seam.h"
#include "tests/support/library_fixture.h"

namespace {

using BindingTest = LibraryTest;

void* open_test_module(const char* path) {
    std::string error;
    void* module = standin_open_module(path, &error);
    EXPECT_NE(module, nullptr) << error;
    return module;
}

std::string failure_line(const char* name, void* handle, int error) {
    char line[200];
    std::snprintf(line, sizeof line, "dlsym failed on \"%s\" (handle: %08x error: %d)\n", name,
                  static_cast<unsigned>(reinterpret_cast<uintptr_t>(handle)), error);
    return line;
}

// Sends a white photon and returns what the library wrote to standard error.
std::string stderr_of_white_photon(LibraryTest* test) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(test->send({1, 1, 1, 0}), 1);
    return ::testing::internal::GetCapturedStderr();
}

TEST_F(BindingTest, WithoutHandleLooksUpInTheProcess) {
    ASSERT_EQ(loaded_irisfan().set_module_handle(nullptr), 0);
    // One null line before each of the three lookups; the stand-in's own
    // exports are in the global scope, so each lookup succeeds.
    EXPECT_EQ(stderr_of_white_photon(this),
              "DYNLOAD: dl_handle null\n"
              "DYNLOAD: dl_handle null\n"
              "DYNLOAD: dl_handle null\n");
    EXPECT_EQ(host_recorder().calls.size(), 3u);
    // Bound now: no further lookup, no further line.
    EXPECT_EQ(stderr_of_white_photon(this), "");
    EXPECT_EQ(host_recorder().calls.size(), 6u);
}

TEST_F(BindingTest, ModuleWithoutHostFunctions) {
    void* module = open_test_module(NO_HOST_FUNCTIONS_MODULE_PATH);
    ASSERT_EQ(loaded_irisfan().set_module_handle(module), 0);
    const std::string expected =
        failure_line("mi_random", module, IRISFAN_LOOKUP_ERROR) +
        failure_line("mi_refraction_dir", module, IRISFAN_LOOKUP_ERROR) +
        failure_line("mi_photon_transmission_specular", module, IRISFAN_LOOKUP_ERROR);
    EXPECT_EQ(stderr_of_white_photon(this), expected);
    // Nothing was stored, so the next photon looks every name up again.
    EXPECT_EQ(stderr_of_white_photon(this), expected);
    EXPECT_TRUE(host_recorder().calls.empty());

    // A coloured photon with both indices connected tries mi_phen_eval twice:
    // at offset 4 each slot's connection word is the next slot, non-zero here.
    shader.connection_offset = 4;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(send({1, 0, 0, 0}), 1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              failure_line("mi_phen_eval", module, IRISFAN_LOOKUP_ERROR) +
                  failure_line("mi_phen_eval", module, IRISFAN_LOOKUP_ERROR) +
                  failure_line("mi_refraction_dir", module, IRISFAN_LOOKUP_ERROR) +
                  failure_line("mi_photon_transmission_specular", module, IRISFAN_LOOKUP_ERROR));
    ASSERT_EQ(loaded_irisfan().set_module_handle(standin_self_module()), 0);
    standin_close_module(module);
}

TEST_F(BindingTest, NewHandleMakesEveryFunctionBeLookedUpAgain) {
    void* alternate = open_test_module(ALTERNATE_HOST_MODULE_PATH);
    auto alternate_calls =
        reinterpret_cast<int (*)()>(standin_find_symbol(alternate, "alternate_host_calls"));
    ASSERT_NE(alternate_calls, nullptr);

    ASSERT_EQ(send({1, 1, 1, 0}), 1);  // binds all three in this host
    EXPECT_EQ(host_recorder().calls.size(), 3u);

    ASSERT_EQ(loaded_irisfan().set_module_handle(alternate), 0);
    ASSERT_EQ(send({1, 1, 1, 0}), 1);
    EXPECT_EQ(alternate_calls(), 3);
    EXPECT_EQ(host_recorder().calls.size(), 3u);

    ASSERT_EQ(loaded_irisfan().set_module_handle(standin_self_module()), 0);
    ASSERT_EQ(send({1, 1, 1, 0}), 1);
    EXPECT_EQ(alternate_calls(), 3);
    EXPECT_EQ(host_recorder().calls.size(), 6u);
    standin_close_module(alternate);
}

}  // namespace
