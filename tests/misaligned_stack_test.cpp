// A 32-bit host built by another compiler may call the exports with its stack
// aligned to 4 bytes only, where this compiler's code may assume 16. Every
// export is called here through a trampoline that misaligns the stack by 4, 8
// or 12 bytes, on the white and the coloured path: no fault, and the host sees
// the same bits as from an aligned call.
#include "library_fixture.h"
#include "standin/platform.h"

#if defined(__i386__) && defined(__ELF__)

// misaligned_call(function, arguments, count, misalignment): copies `count`
// 32-bit arguments to a stack whose top lies `misalignment` bytes below a
// 16-byte boundary, calls `function` (cdecl) and returns its eax.
// stack_slot_address() returns the address of its first argument's slot,
// which shows where a callee finds the stack.
extern "C" uint32_t misaligned_call(const void* function, const uint32_t* arguments, uint32_t count,
                                    uint32_t misalignment);
extern "C" uint32_t stack_slot_address(uint32_t);
asm(R"(
    .text
    .globl misaligned_call
    .hidden misaligned_call
    .type misaligned_call, @function
misaligned_call:
    push %ebp
    mov %esp, %ebp
    push %esi
    push %edi
    mov 12(%ebp), %esi
    mov 16(%ebp), %ecx
    lea 0(,%ecx,4), %eax
    sub %eax, %esp
    and $-16, %esp
    sub 20(%ebp), %esp
    xor %edx, %edx
1:  cmp %ecx, %edx
    je 2f
    mov (%esi,%edx,4), %edi
    mov %edi, (%esp,%edx,4)
    inc %edx
    jmp 1b
2:  call *8(%ebp)
    lea -8(%ebp), %esp
    pop %edi
    pop %esi
    pop %ebp
    ret
    .size misaligned_call, .-misaligned_call

    .globl stack_slot_address
    .hidden stack_slot_address
    .type stack_slot_address, @function
stack_slot_address:
    lea 4(%esp), %eax
    ret
    .size stack_slot_address, .-stack_slot_address
)");

namespace {

uint32_t word(const void* pointer) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer));
}

const uint32_t kMisalignments[] = {4, 8, 12};

template <typename Function>
uint32_t call_misaligned(Function function, std::initializer_list<uint32_t> arguments,
                         uint32_t misalignment) {
    return misaligned_call(reinterpret_cast<const void*>(function), arguments.begin(),
                           static_cast<uint32_t>(arguments.size()), misalignment);
}

// Everything a host call carried, as bits.
void expect_same_calls(const std::vector<HostCall>& actual, const std::vector<HostCall>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        const HostCall& a = actual[i];
        const HostCall& e = expected[i];
        EXPECT_EQ(a.kind, e.kind);
        EXPECT_EQ(a.state, e.state);
        EXPECT_EQ(a.parameter, e.parameter);
        EXPECT_EQ(bits(a.ior_in), bits(e.ior_in));
        EXPECT_EQ(bits(a.ior_out), bits(e.ior_out));
        EXPECT_EQ(a.energy == nullptr, e.energy == nullptr);
        EXPECT_EQ(std::memcmp(&a.energy_value, &e.energy_value, sizeof(Color)), 0);
        EXPECT_EQ(std::memcmp(&a.direction_value, &e.direction_value, sizeof(Vector)), 0);
    }
}

using MisalignedStackTest = LibraryTest;

TEST_F(MisalignedStackTest, TrampolineMisalignsTheStack) {
    for (uint32_t misalignment : kMisalignments) {
        EXPECT_EQ(call_misaligned(&stack_slot_address, {0}, misalignment) % 16,
                  (16 - misalignment) % 16);
    }
}

TEST_F(MisalignedStackTest, PhotonsGiveTheSameBits) {
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer maps each frame's variables to its shadow memory on the
    // frame alignment it assumes, so on this stack it reports stores into the
    // library's own locals; the plain build and memcheck run this test.
    GTEST_SKIP() << "AddressSanitizer needs the stack alignment it assumes";
#endif
    // Connected indices, so that evaluations are made as well.
    struct {
        irisfan_params params = {1.5f, 1.7f, 1.0f, 2.0f, 4.0f};
        uint32_t words[5] = {1, 1, 0, 1, 0};
    } block;
    shader.connection_offset = offsetof(decltype(block), words);
    RenderState inside = make_state(&shader, 13, &state);
    const Color energies[] = {{1, 1, 1, 0}, {3, 3, 3, 0}, {0.25f, 1, 0.5f, 0}, {1, 0, 0.9f, 0}};
    for (RenderState* from : {&state, &inside}) {
        for (double t : {0.0, 0.3, 0.5999999999, 0.9, 1.0}) {
            for (const Color& energy : energies) {
                SCOPED_TRACE(::testing::Message() << "t " << t << ", energy " << energy.r << " "
                                                  << energy.g << " " << energy.b);
                const auto send = [&](uint32_t misalignment) {
                    reset_host_recorder();
                    host_recorder().script.random_results = {t};
                    host_recorder().script.phen_eval_values[&block.params.ior_red] = 1.25f;
                    Color copy = energy;
                    const auto irisfan = shader_library().irisfan;
                    const uint32_t result =
                        misalignment == 0
                            ? static_cast<uint32_t>(irisfan(&copy, from, &block.params))
                            : call_misaligned(irisfan, {word(&copy), word(from), word(&block)},
                                              misalignment);
                    EXPECT_EQ(result, 1u);
                    return host_recorder().calls;
                };
                const std::vector<HostCall> aligned = send(0);
                ASSERT_FALSE(aligned.empty());
                for (uint32_t misalignment : kMisalignments) {
                    expect_same_calls(send(misalignment), aligned);
                }
            }
        }
    }
}

TEST_F(MisalignedStackTest, OtherExports) {
    const ShaderLibrary& library = shader_library();
    for (uint32_t misalignment : kMisalignments) {
        EXPECT_EQ(call_misaligned(library.version, {}, misalignment), 1u);
        HostBoolean flag = 1;
        call_misaligned(library.init, {word(&state), 0, word(&flag)}, misalignment);
        EXPECT_EQ(flag, 0);
        flag = 1;
        call_misaligned(library.init, {word(&state), word(&params), word(&flag)}, misalignment);
        EXPECT_EQ(flag, 1);
        call_misaligned(library.exit, {word(&state), word(&params)}, misalignment);
        // A new handle through the trampoline: the next photon binds afresh.
        EXPECT_EQ(
            call_misaligned(library.set_module_handle, {word(standin_self_module())}, misalignment),
            0u);
        reset_host_recorder();
        EXPECT_EQ(send({1, 1, 1, 0}), 1);
        EXPECT_EQ(host_recorder().calls.size(), 3u);
    }
}

}  // namespace

#endif
