// SPDX-License-Identifier: Apache-2.0
// Binding host functions by name: the module handle, looking up again after a
// new handle, and the two diagnostics on standard error.
#include <cstdio>
#include <string>
#include <vector>

#ifndef _WIN32
#include <dlfcn.h>
#endif

#include "irisfan/host_functions.h"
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

// Handles in which no host function is found: every lookup fails, one line
// each, and nothing is stored. On Linux, dlsym's "next object" handle, all ones,
// prints the hex digits a to f.
TEST_F(BindingTest, HandleWithoutHostFunctions) {
    void* module = open_test_module(NO_HOST_FUNCTIONS_MODULE_PATH);
    std::vector<void*> handles = {module};
#ifndef _WIN32
    handles.push_back(RTLD_NEXT);
#endif
    for (void* handle : handles) {
        SCOPED_TRACE(::testing::Message() << "handle " << handle);
        reset_host_recorder();
        shader.connection_offset = 0;
        ASSERT_EQ(loaded_irisfan().set_module_handle(handle), 0);
        const std::string expected =
            failure_line("mi_random", handle, IRISFAN_LOOKUP_ERROR) +
            failure_line("mi_refraction_dir", handle, IRISFAN_LOOKUP_ERROR) +
            failure_line("mi_photon_transmission_specular", handle, IRISFAN_LOOKUP_ERROR);
        EXPECT_EQ(stderr_of_white_photon(this), expected);
        // Nothing was stored, so the next photon looks every name up again.
        EXPECT_EQ(stderr_of_white_photon(this), expected);
        EXPECT_TRUE(host_recorder().calls.empty());

        // A coloured photon with both indices connected tries mi_phen_eval
        // twice: at offset 4 each slot's connection word is the next slot,
        // non-zero here.
        shader.connection_offset = 4;
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(send({1, 0, 0, 0}), 1);
        EXPECT_EQ(
            ::testing::internal::GetCapturedStderr(),
            failure_line("mi_phen_eval", handle, IRISFAN_LOOKUP_ERROR) +
                failure_line("mi_phen_eval", handle, IRISFAN_LOOKUP_ERROR) +
                failure_line("mi_refraction_dir", handle, IRISFAN_LOOKUP_ERROR) +
                failure_line("mi_photon_transmission_specular", handle, IRISFAN_LOOKUP_ERROR));
    }
    ASSERT_EQ(loaded_irisfan().set_module_handle(standin_self_module()), 0);
    standin_close_module(module);
}

// A module that lacks one host function and forwards the other three to this
// program's own: the library goes on with the missing one's neutral result,
// prints one line for it alone, and every other call reaches the module.
TEST_F(BindingTest, EachMissingHostFunctionGivesItsNeutralResult) {
    const struct {
        const char* module_path;
        HostFunction missing;
        float index;     // handed to mi_refraction_dir, where it is called
        Color outgoing;  // handed to mi_photon_transmission_specular, where it is called
    } cases[] = {
        // A draw of 0.0: pure red, at the evaluated ior_red.
        {HOST_WITHOUT_MI_RANDOM_PATH, HostFunction::random, 1.25f, {1, 0, 0, 0}},
        // ior_red from its slot: 1.5 to 1.7 at t = 0.3.
        {HOST_WITHOUT_MI_PHEN_EVAL_PATH,
         HostFunction::phen_eval,
         1.5600001f,
         {0.375f, 1.125f, 0, 0}},
        // No refraction: the photon goes on along the direction it started
        // with, (0, 0, 0).
        {HOST_WITHOUT_MI_REFRACTION_DIR_PATH,
         HostFunction::refraction_dir,
         0.0f,
         {0.375f, 1.125f, 0, 0}},
        // No transmission: the photon was refracted, 1.25 to 1.7 at t = 0.3,
        // and irisfan still returns 1.
        {HOST_WITHOUT_MI_PHOTON_TRANSMISSION_SPECULAR_PATH,
         HostFunction::photon_transmission_specular,
         1.385f,
         {}},
    };
    void* self = standin_self_module();
    const auto forward_to = [self](const char* name) { return standin_find_symbol(self, name); };
    ConnectedBlock block;
    block.words[0] = 1;  // ior_red alone is connected
    shader.connection_offset = kWordOffset;
    for (const auto& c : cases) {
        const char* missing = host_function_name(c.missing);
        SCOPED_TRACE(missing);
        void* module = open_test_module(c.module_path);
        const auto forward = reinterpret_cast<void(IRISFAN_CALL*)(
            MiRandom, MiPhenEval, MiRefractionDir, MiPhotonTransmissionSpecular)>(
            standin_find_symbol(module, "forward_host_calls"));
        const auto forwarded_calls =
            reinterpret_cast<int(IRISFAN_CALL*)()>(standin_find_symbol(module, "forwarded_calls"));
        ASSERT_NE(forward, nullptr);
        ASSERT_NE(forwarded_calls, nullptr);
        forward(reinterpret_cast<MiRandom>(forward_to("mi_random")),
                reinterpret_cast<MiPhenEval>(forward_to("mi_phen_eval")),
                reinterpret_cast<MiRefractionDir>(forward_to("mi_refraction_dir")),
                reinterpret_cast<MiPhotonTransmissionSpecular>(
                    forward_to("mi_photon_transmission_specular")));
        ASSERT_EQ(loaded_irisfan().set_module_handle(module), 0);
        // Twice: nothing is stored for the missing one, so it is looked up again.
        for (int photon = 1; photon <= 2; ++photon) {
            reset_host_recorder();
            host_recorder().script.random_results = {0.3};
            host_recorder().script.phen_eval_values[&block.params.ior_red] = 1.25f;
            Color energy = {1, 1, 1, 0};
            ::testing::internal::CaptureStderr();
            EXPECT_EQ(loaded_irisfan().irisfan(&energy, &state, &block.params), 1);
            EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                      failure_line(missing, module, IRISFAN_LOOKUP_ERROR));
            for (HostFunction kind :
                 {HostFunction::random, HostFunction::phen_eval, HostFunction::refraction_dir,
                  HostFunction::photon_transmission_specular}) {
                EXPECT_EQ(calls_of(kind).size(), kind == c.missing ? 0u : 1u)
                    << host_function_name(kind);
            }
            EXPECT_EQ(forwarded_calls(), 3 * photon);
            const auto refraction = calls_of(HostFunction::refraction_dir);
            if (!refraction.empty()) {
                EXPECT_EQ(bits(refraction[0].ior_in), bits(1.0f));
                EXPECT_EQ(bits(refraction[0].ior_out), bits(c.index));
            }
            const auto sent = calls_of(HostFunction::photon_transmission_specular);
            if (!sent.empty()) {
                EXPECT_EQ(bits(sent[0].energy_value.r), bits(c.outgoing.r));
                EXPECT_EQ(bits(sent[0].energy_value.g), bits(c.outgoing.g));
                EXPECT_EQ(bits(sent[0].energy_value.b), bits(c.outgoing.b));
                const Vector direction = refraction.empty()
                                             ? Vector{0.0f, 0.0f, 0.0f}
                                             : host_recorder().script.refraction_direction;
                EXPECT_EQ(bits(sent[0].direction_value.x), bits(direction.x));
                EXPECT_EQ(bits(sent[0].direction_value.y), bits(direction.y));
                EXPECT_EQ(bits(sent[0].direction_value.z), bits(direction.z));
            }
        }
        ASSERT_EQ(loaded_irisfan().set_module_handle(self), 0);
        standin_close_module(module);
    }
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
