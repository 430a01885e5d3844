// SPDX-License-Identifier: Apache-2.0
// Every export called with the stack 4, 8 and 12 bytes off 16-byte alignment,
// through each of its paths: binding with and without a handle, a failed
// lookup's diagnostic, connected parameters, white and coloured photons. An
// aligned SSE access to a stack slot would fault and end the program; the
// host must also see exactly what an aligned call gives it.
#include <string>

#include "standin/host_seam.h"
#include "tests/plugin/misaligned_call.h"
#include "tests/support/library_fixture.h"

namespace {

constexpr uint32_t kMisalignments[] = {4, 8, 12};

TEST(MisalignedCallTest, CalleeSeesTheStackOffByTheMisalignment) {
    for (uint32_t m : {0u, 4u, 8u, 12u}) {
        EXPECT_EQ(
            misaligned_call(reinterpret_cast<const void*>(&entry_stack_offset), nullptr, 0, m),
            (12u - m) & 15u)
            << m;
    }
}

// What the host saw of a run, and what went to standard error.
struct ExportRun {
    std::vector<HostCall> calls;
    std::string diagnostics;
    std::vector<uint32_t> results;
};

// The same sequence of export calls, made through `call`, which is either a
// plain call or a misaligned one.
template <typename Call>
ExportRun run_every_path(Call call, void* no_host_functions) {
    const ShaderLibrary& library = loaded_irisfan();
    ShaderDescriptor shader{};
    shader.connection_offset = kWordOffset;
    RenderState parent = make_state(&shader, 1);
    RenderState state = make_state(&shader, 13, &parent);
    ConnectedBlock block;  // every parameter connected
    for (uint32_t& connection : block.words) {
        connection = 1;
    }
    ExportRun run;
    reset_host_recorder();
    auto& script = host_recorder().script;
    script.random_results = {0.3, 0.9, 0.55};
    script.phen_eval_values[&block.params.ior_red] = 1.25f;
    script.phen_eval_values[&block.params.boost_cyan] = 3.0f;

    HostBoolean flag = 1;
    run.results.push_back(call(library.version, {}));
    call(library.init, {word(&state), word(&block.params), word(&flag)});
    run.results.push_back(word(flag));
    call(library.init, {word(&state), 0u, word(&flag)});
    run.results.push_back(word(flag));
    call(library.exit, {word(&state), word(&block.params)});

    Color white = {2, 2, 2, 0};
    Color coloured = {0.25f, 1, 0.5f, 0};
    ::testing::internal::CaptureStderr();
    run.results.push_back(call(library.set_module_handle, {0u}));
    run.results.push_back(call(library.irisfan, {word(&white), word(&state), word(&block.params)}));
    run.results.push_back(call(library.set_module_handle, {word(no_host_functions)}));
    run.results.push_back(call(library.irisfan, {word(&white), word(&state), word(&block.params)}));
    run.results.push_back(call(library.set_module_handle, {word(standin_self_module())}));
    for (Color* energy : {&white, &coloured, &white}) {
        run.results.push_back(
            call(library.irisfan, {word(energy), word(&state), word(&block.params)}));
    }
    run.diagnostics = ::testing::internal::GetCapturedStderr();
    run.calls = host_recorder().calls;
    return run;
}

TEST(MisalignedStackTest, EveryExportOnAStackAlignedTo4) {
    std::string error;
    void* no_host_functions = standin_open_module(NO_HOST_FUNCTIONS_MODULE_PATH, &error);
    ASSERT_NE(no_host_functions, nullptr) << error;

    const ExportRun aligned = run_every_path(
        [](auto function, std::initializer_list<uint32_t> arguments) {
            const std::vector<uint32_t> words(arguments);
            return misaligned_call(reinterpret_cast<const void*>(function), words.data(),
                                   static_cast<uint32_t>(words.size()), 0);
        },
        no_host_functions);
    // The run went through every path it is meant to.
    EXPECT_EQ(aligned.results, (std::vector<uint32_t>{1, 1, 0, 0, 1, 0, 1, 0, 1, 1, 1}));
    EXPECT_NE(aligned.diagnostics.find("DYNLOAD: dl_handle null\n"), std::string::npos);
    EXPECT_NE(aligned.diagnostics.find("dlsym failed on \"mi_phen_eval\""), std::string::npos);
    // Two white photons with five evaluations each and a coloured one with two,
    // before and after the run whose lookups all fail: 8 + 8 + 4 + 8 calls.
    ASSERT_EQ(aligned.calls.size(), 28u);

    for (uint32_t m : kMisalignments) {
        SCOPED_TRACE(m);
        const ExportRun misaligned = run_every_path(
            [m](auto function, std::initializer_list<uint32_t> arguments) {
                const std::vector<uint32_t> words(arguments);
                return misaligned_call(reinterpret_cast<const void*>(function), words.data(),
                                       static_cast<uint32_t>(words.size()), m);
            },
            no_host_functions);
        EXPECT_EQ(misaligned.results, aligned.results);
        EXPECT_EQ(misaligned.diagnostics, aligned.diagnostics);
        ASSERT_EQ(misaligned.calls.size(), aligned.calls.size());
        for (size_t i = 0; i < aligned.calls.size(); ++i) {
            const HostCall& a = aligned.calls[i];
            const HostCall& b = misaligned.calls[i];
            EXPECT_EQ(a.kind, b.kind) << i;
            EXPECT_EQ(bits(a.ior_in), bits(b.ior_in)) << i;
            EXPECT_EQ(bits(a.ior_out), bits(b.ior_out)) << i;
            for (auto channel : {&Color::r, &Color::g, &Color::b, &Color::a}) {
                EXPECT_EQ(bits(a.energy_value.*channel), bits(b.energy_value.*channel)) << i;
            }
        }
    }
    ASSERT_EQ(loaded_irisfan().set_module_handle(standin_self_module()), 0);
    standin_close_module(no_host_functions);
}

}  // namespace
