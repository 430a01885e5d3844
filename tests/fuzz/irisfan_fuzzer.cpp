// SPDX-License-Identifier: Apache-2.0
// irisfan-fuzzer: each input becomes one photon's host data, handed to the
// loaded library's irisfan. The photon must obey the rules of photon_checks.h,
// leave every host record as it was, and give the host what the oracle gives
// it (tests/oracle); anything else aborts, and so does any sanitizer report.
//
// An input, read from its start (missing bytes read as 0):
//   byte 0         the number of states in the chain, low 4 bits (0: no state)
//   bytes 1-15     one per state, from the current one upwards: the low 3
//                  bits pick its ray type from kRayTypes; bits 3-4 pick its
//                  shader: 1 another descriptor, 2 none, else the current
//                  state's descriptor (the first state's own choice)
//   bytes 16-31    the energy record: red, green, blue and the fourth value
//   bytes 32-51    the parameter block
//   bytes 52-59    the draw mi_random returns
//   bytes 60-63    the connection offset, folded into the arena (0 stays 0)
//   bytes 64-67    the value mi_phen_eval gives; byte 68 bit 0: no address
//   bytes 69-      the arena around the block, where the connection words lie
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "standin/host_seam.h"
#include "standin/shader_library.h"
#include "tests/oracle/side_by_side.h"
#include "tests/support/photon_checks.h"

namespace {

constexpr size_t kArena = 256;
constexpr size_t kBlockAt = 128;  // 20 bytes of block, words within the arena
constexpr size_t kMaxStates = 15;
// The transmissions, their neighbours and the extremes.
constexpr int32_t kRayTypes[8] = {12, 13, 14, 15, 16, INT32_MIN, INT32_MAX, -1};

class Input {
  public:
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    void read(size_t at, void* out, size_t count) const {
        std::memset(out, 0, count);
        if (at < size_) {
            std::memcpy(out, data_ + at, at + count <= size_ ? count : size_ - at);
        }
    }
    uint8_t byte(size_t at) const { return at < size_ ? data_[at] : 0; }

  private:
    const uint8_t* data_;
    size_t size_;
};

ShaderLibrary loaded(const char* path) {
    ShaderLibrary shader;
    std::string error;
    if (!load_shader_library(path, &shader, &error)) {
        std::fprintf(stderr, "irisfan-fuzzer: %s\n", error.c_str());
        std::abort();
    }
    shader.set_module_handle(standin_self_module());
    return shader;
}

const ShaderLibrary& library() {
    static const ShaderLibrary shader = loaded(IRISFAN_LIBRARY_PATH);
    return shader;
}

const ShaderLibrary& oracle() {
    static const ShaderLibrary shader = loaded(IRISFAN_ORACLE_PATH);
    return shader;
}

[[noreturn]] void broken(const std::string& why) {
    std::fprintf(stderr, "irisfan-fuzzer: %s\n", why.c_str());
    std::abort();
}

// The host's rule for a connected parameter, on the host's own data.
unsigned connected_parameters(const RenderState* state, const irisfan_params* block) {
    if (state == nullptr || state->current_shader == nullptr ||
        state->current_shader->connection_offset == 0) {
        return 0;
    }
    unsigned connected = 0;
    const auto* slot = reinterpret_cast<const unsigned char*>(block);
    for (unsigned i = 0; i < 5; ++i) {
        uint32_t word;
        std::memcpy(&word, slot + 4 * i + state->current_shader->connection_offset, sizeof word);
        connected |= word != 0 ? 1u << i : 0u;
    }
    return connected;
}

// An even count of states that are transmissions whose parent ran the
// current state's shader.
bool entering(const RenderState* state) {
    unsigned passages = 0;
    for (const RenderState* s = state; s != nullptr; s = s->parent_state) {
        passages += s->ray_type >= 13 && s->ray_type <= 15 && s->parent_state != nullptr &&
                    s->parent_state->current_shader == state->current_shader;
    }
    return passages % 2 == 0;
}

}  // namespace

// Loads the library before the first input, so that libFuzzer counts its
// coverage from the start.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    library();
    oracle();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Input input(data, size);

    ShaderDescriptor descriptor{};
    ShaderDescriptor other{};
    int32_t offset;
    input.read(60, &offset, sizeof offset);
    if (offset != 0) {
        // Every slot's word within the arena: the block spans 128 to 148.
        const int64_t span = static_cast<int64_t>(kArena - 20 - 3);
        offset = static_cast<int32_t>(-static_cast<int64_t>(kBlockAt) +
                                      (static_cast<int64_t>(offset) % span + span) % span);
    }
    descriptor.connection_offset = offset;

    std::vector<RenderState> chain(input.byte(0) & 0x0F);
    for (size_t i = 0; i < chain.size() && i < kMaxStates; ++i) {
        const uint8_t link = input.byte(1 + i);
        chain[i].ray_type = kRayTypes[link & 7];
        const unsigned pick = link >> 3 & 3;
        chain[i].current_shader = pick == 1 ? &other : pick == 2 ? nullptr : &descriptor;
        chain[i].parent_state = i + 1 < chain.size() ? &chain[i + 1] : nullptr;
    }
    const RenderState* state = chain.empty() ? nullptr : chain.data();

    Color energy;
    input.read(16, &energy, sizeof energy);
    std::vector<unsigned char> arena(kArena);
    input.read(69, arena.data(), arena.size());
    auto* block = reinterpret_cast<irisfan_params*>(arena.data() + kBlockAt);
    input.read(32, block, sizeof *block);
    double draw;
    input.read(52, &draw, sizeof draw);
    float evaluated;
    input.read(64, &evaluated, sizeof evaluated);

    HostScript script;
    script.random_results = {draw};
    script.phen_eval_default = (input.byte(68) & 1) ? nullptr : &evaluated;
    reset_host_recorder();
    host_recorder().script = script;

    const Color energy_before = energy;
    const std::vector<unsigned char> arena_before = arena;
    const std::vector<RenderState> chain_before = chain;
    if (library().irisfan(&energy, const_cast<RenderState*>(state), block) != 1) {
        broken("irisfan did not return 1");
    }
    const std::string failure = broken_photon_rule(
        &energy, energy_before, state, block, {entering(state), connected_parameters(state, block)},
        host_recorder().calls);
    if (!failure.empty()) {
        broken(failure);
    }
    const bool chain_kept = chain.empty() || std::memcmp(chain.data(), chain_before.data(),
                                                         chain.size() * sizeof(RenderState)) == 0;
    if (std::memcmp(&energy, &energy_before, sizeof energy) != 0 || arena != arena_before ||
        !chain_kept) {
        broken("a host record was written");
    }

    // This build is clang's, with sanitizers: where two NaNs meet it chooses
    // for itself which goes on, so NaN payloads are not compared.
    const HostPhoton photon = {energy_before,
                               state,
                               block,
                               script,
                               {{arena.data(), arena.size()},
                                {&descriptor, sizeof descriptor},
                                {&other, sizeof other},
                                {chain.data(), chain.size() * sizeof(RenderState)}}};
    const std::string difference = compare_photon(library(), oracle(), photon, NanPayloads::any);
    if (!difference.empty()) {
        broken("the library and the oracle differ: " + difference);
    }
    return 0;
}
