// SPDX-License-Identifier: Apache-2.0
// How irisfan treats one photon, seen from the host: which host calls it
// makes, in what order, with which arguments and addresses.
#include <cmath>
#include <limits>

#include "tests/support/library_fixture.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

std::vector<HostFunction> call_kinds() {
    std::vector<HostFunction> kinds;
    for (const HostCall& call : host_recorder().calls) {
        kinds.push_back(call.kind);
    }
    return kinds;
}

const std::vector<HostFunction> kWhiteCalls = {HostFunction::random, HostFunction::refraction_dir,
                                               HostFunction::photon_transmission_specular};
const std::vector<HostFunction> kColouredCalls = {HostFunction::refraction_dir,
                                                  HostFunction::photon_transmission_specular};

using DispatchTest = LibraryTest;

// The white test compares red with green and green with blue, and nothing else.
struct WhiteTestCase {
    Color energy;
    bool white;
};

TEST_F(DispatchTest, WhiteTestDecidesTheBranch) {
    const WhiteTestCase cases[] = {
        {{0.5f, 0.5f, 0.5f, 0}, true},   {{0.0f, 0.0f, 0.0f, 0}, true},
        {{-0.0f, 0.0f, 0.0f, 0}, true},  // +0 and -0 are equal
        {{1.0f, kNaN, 2.0f, 0}, true},   // NaN is neither less nor greater
        {{kNaN, 1.0f, 1.0f, 0}, true},   {{1.0f, 1.0f, kNaN, 0}, true},
        {{kInf, kInf, kInf, 0}, true},   {{1.0f, 1.0f, 0.999f, 0}, false},  // green against blue
        {{2.0f, 1.0f, 1.0f, 0}, false},                                     // red against green
        {{1.0f, 2.0f, 1.0f, 0}, false},  {{1.0f, 1.0f, 2.0f, 0}, false},
        {{-kInf, kInf, kInf, 0}, false},
    };
    for (const WhiteTestCase& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.energy.r << ", " << c.energy.g << ", " << c.energy.b);
        reset_host_recorder();
        Color energy = c.energy;
        EXPECT_EQ(loaded_irisfan().irisfan(&energy, &state, &params), 1);
        EXPECT_EQ(call_kinds(), c.white ? kWhiteCalls : kColouredCalls);
        const auto sent = calls_of(HostFunction::photon_transmission_specular);
        ASSERT_EQ(sent.size(), 1u);
        // A split photon goes on in a record of the shader's; a coloured one in
        // the host's own record.
        EXPECT_EQ(sent[0].energy == &energy, !c.white);
    }
}

TEST_F(DispatchTest, WhitePhotonIsSplitAndSentOnInANewRecord) {
    host_recorder().script.random_results = {0.3};
    Color energy = {3.0f, 3.0f, 3.0f, 7.0f};
    ASSERT_EQ(loaded_irisfan().irisfan(&energy, &state, &params), 1);
    ASSERT_EQ(call_kinds(), kWhiteCalls);

    // The split's values are the colour ramp's tables (colour_ramp_test);
    // here, the records they travel in.
    const HostCall& refraction = host_recorder().calls[1];
    const HostCall& sent = host_recorder().calls[2];
    EXPECT_EQ(refraction.state, &state);
    EXPECT_EQ(sent.state, &state);
    EXPECT_NE(sent.energy, &energy);
    // The direction the host filled is the one that goes on.
    EXPECT_EQ(sent.sent_direction, refraction.direction);
    EXPECT_EQ(bits(sent.direction_value.y), bits(-0.5f));
    // The fourth value is set, neither left as stack garbage nor copied.
    EXPECT_EQ(bits(sent.energy_value.a), bits(0.0f));
    // The host's record is untouched.
    EXPECT_EQ(bits(energy.a), bits(7.0f));
}

TEST_F(DispatchTest, ZeroEnergyLeavesWithZeroEnergy) {
    for (Color energy : {Color{0.0f, 0.0f, 0.0f, 0}, Color{-0.0f, 0.0f, 0.0f, 0}}) {
        for (double t : {0.0, 0.1, 0.5, 0.9, 0.9999999999}) {
            reset_host_recorder();
            host_recorder().script.random_results = {t};
            ASSERT_EQ(send(energy), 1);
            const HostCall sent = calls_of(HostFunction::photon_transmission_specular).at(0);
            EXPECT_EQ(sent.energy_value.r, 0.0f) << t;
            EXPECT_EQ(sent.energy_value.g, 0.0f) << t;
            EXPECT_EQ(sent.energy_value.b, 0.0f) << t;
        }
    }
}

TEST_F(DispatchTest, ColouredPhotonKeepsItsEnergyRecord) {
    Color energy = {1.0f, 1.0f, 0.999f, 0.0f};
    ASSERT_EQ(loaded_irisfan().irisfan(&energy, &state, &params), 1);
    ASSERT_EQ(call_kinds(), kColouredCalls);
    const HostCall& sent = host_recorder().calls[1];
    EXPECT_EQ(sent.energy, &energy);
    EXPECT_EQ(sent.sent_direction, host_recorder().calls[0].direction);
}

TEST_F(DispatchTest, UnwrittenDirectionGoesOnAsZero) {
    host_recorder().script.refraction_writes = false;
    for (Color energy : {Color{1, 1, 1, 0}, Color{1, 0, 0, 0}}) {
        reset_host_recorder();
        host_recorder().script.refraction_writes = false;
        ASSERT_EQ(send(energy), 1);
        const HostCall sent = calls_of(HostFunction::photon_transmission_specular).at(0);
        EXPECT_EQ(bits(sent.direction_value.x), 0u);
        EXPECT_EQ(bits(sent.direction_value.y), 0u);
        EXPECT_EQ(bits(sent.direction_value.z), 0u);
    }
}

TEST_F(DispatchTest, FailedRefractionStillSendsThePhoton) {
    for (Color energy : {Color{1, 1, 1, 0}, Color{1, 0, 0, 0}}) {
        reset_host_recorder();
        host_recorder().script.refraction_result = 0;
        EXPECT_EQ(send(energy), 1);
        EXPECT_EQ(calls_of(HostFunction::photon_transmission_specular).size(), 1u);
    }
}

TEST_F(DispatchTest, UnconnectedParametersAreNeverEvaluated) {
    // Non-zero words past the slots mean nothing while the offset is 0.
    ConnectedBlock block;
    for (uint32_t& word : block.words) {
        word = 0xFFFFFFFFu;
    }
    host_recorder().script.random_results = {0.25};
    Color white = {1, 1, 1, 0};
    Color coloured = {1, 0, 0, 0};
    ASSERT_EQ(loaded_irisfan().irisfan(&white, &state, &block.params), 1);
    ASSERT_EQ(loaded_irisfan().irisfan(&coloured, &state, &block.params), 1);
    EXPECT_TRUE(calls_of(HostFunction::phen_eval).empty());
}

// Connected parameters are evaluated through the host, in block order, with
// the slot's own address, all before the draw; a coloured photon reads only
// the two indices. Without a state, or a state without a descriptor, no
// connection can be described and the slots hold the values.
enum class StateGiven { with_descriptor, none, without_descriptor };

struct ConnectionCase {
    const char* name;
    uint32_t words[5];
    std::vector<size_t> white_bytes;
    std::vector<size_t> coloured_bytes;
    StateGiven state = StateGiven::with_descriptor;
};

TEST_F(DispatchTest, ConnectedParametersAreEvaluatedInOrder) {
    const ConnectionCase cases[] = {
        {"none connected", {0, 0, 0, 0, 0}, {}, {}},
        {"boost_cyan only", {0, 0, 0, 1, 0}, {12}, {}},
        {"all connected", {1, 2, 0xFFFFFFFFu, 0x80000000u, 7}, {0, 4, 8, 12, 16}, {0, 4}},
        {"indices only", {1, 1, 0, 0, 0}, {0, 4}, {0, 4}},
        {"all connected, no state", {1, 1, 1, 1, 1}, {}, {}, StateGiven::none},
        {"all connected, no descriptor", {1, 1, 1, 1, 1}, {}, {}, StateGiven::without_descriptor},
    };
    shader.connection_offset = kWordOffset;
    RenderState without_descriptor = make_state(nullptr);
    for (const ConnectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        ConnectedBlock block;
        std::memcpy(block.words, c.words, sizeof block.words);
        const auto* base = reinterpret_cast<const unsigned char*>(&block.params);
        RenderState* const given = c.state == StateGiven::none                 ? nullptr
                                   : c.state == StateGiven::without_descriptor ? &without_descriptor
                                                                               : &state;
        for (bool white : {true, false}) {
            reset_host_recorder();
            Color energy = white ? Color{1, 1, 1, 0} : Color{0, 1, 0, 0};
            ASSERT_EQ(loaded_irisfan().irisfan(&energy, given, &block.params), 1);
            std::vector<size_t> bytes;
            for (const HostCall& call : host_recorder().calls) {
                if (call.kind == HostFunction::phen_eval) {
                    bytes.push_back(static_cast<size_t>(
                        reinterpret_cast<const unsigned char*>(call.parameter) - base));
                    EXPECT_EQ(call.state, given);
                } else {
                    break;  // every evaluation comes before any other call
                }
            }
            EXPECT_EQ(bytes, white ? c.white_bytes : c.coloured_bytes);
            EXPECT_EQ(calls_of(HostFunction::phen_eval).size(), bytes.size());
        }
    }
}

TEST_F(DispatchTest, EvaluatedValuesReplaceTheSlots) {
    ConnectedBlock block;
    for (uint32_t& word : block.words) {
        word = 1;
    }
    shader.connection_offset = kWordOffset;
    auto& values = host_recorder().script.phen_eval_values;
    values[&block.params.ior_red] = 1.0f;
    values[&block.params.ior_magenta] = 2.0f;
    values[&block.params.boost_yellow] = 3.0f;
    host_recorder().script.random_results = {0.125};
    // Index (2 - 1) x 0.125 + 1; factor 0.125 x 3 x 5 + 1 = 2.875; weights
    // (0.6875, 0.3125, 0).
    Color energy = {1, 1, 1, 0};
    ASSERT_EQ(loaded_irisfan().irisfan(&energy, &state, &block.params), 1);
    const HostCall refraction = calls_of(HostFunction::refraction_dir).at(0);
    const HostCall sent = calls_of(HostFunction::photon_transmission_specular).at(0);
    EXPECT_EQ(bits(refraction.ior_out), bits(1.125f));
    EXPECT_EQ(bits(sent.energy_value.r), bits(0.6875f * 2.875f));
    EXPECT_EQ(bits(sent.energy_value.g), bits(0.3125f * 2.875f));
}

TEST_F(DispatchTest, NoEvaluatedAddressFallsBackOnTheSlot) {
    ConnectedBlock block;
    for (uint32_t& word : block.words) {
        word = 1;
    }
    block.params.ior_red = block.params.ior_magenta = 1.25f;
    shader.connection_offset = kWordOffset;
    host_recorder().script.phen_eval_default = nullptr;
    for (Color energy : {Color{1, 1, 1, 0}, Color{0, 1, 0, 0}}) {
        reset_host_recorder();
        ASSERT_EQ(loaded_irisfan().irisfan(&energy, &state, &block.params), 1);
        EXPECT_FALSE(calls_of(HostFunction::phen_eval).empty());
        EXPECT_EQ(bits(calls_of(HostFunction::refraction_dir).at(0).ior_out), bits(1.25f));
    }
}

// The connection word may lie at any distance, negative or unaligned.
TEST_F(DispatchTest, ConnectionWordAtAnyOffset) {
    alignas(4) unsigned char memory[96] = {};
    auto* block = reinterpret_cast<irisfan_params*>(memory + 40);
    *block = params;
    for (int32_t offset : {-37, -20, 1, 3, 21, 33}) {
        SCOPED_TRACE(offset);
        std::memset(memory, 0, 40);
        std::memset(memory + 60, 0, 36);
        // Only the word of boost_cyan (byte 12 of the block) is set.
        const uint32_t word = 0x00000100u;
        std::memcpy(memory + 40 + 12 + offset, &word, sizeof word);
        shader.connection_offset = offset;
        reset_host_recorder();
        Color energy = {1, 1, 1, 0};
        ASSERT_EQ(loaded_irisfan().irisfan(&energy, &state, block), 1);
        const auto evaluated = calls_of(HostFunction::phen_eval);
        // A word may overlap another slot's window; at least boost_cyan's is set.
        bool cyan = false;
        for (const HostCall& call : evaluated) {
            cyan = cyan || call.parameter == &block->boost_cyan;
        }
        EXPECT_TRUE(cyan);
        *block = params;
    }
}

TEST_F(DispatchTest, InitVersionAndExit) {
    const ShaderLibrary& library = loaded_irisfan();
    EXPECT_EQ(library.version(), 1);

    HostBoolean flag = 1;
    library.init(&state, nullptr, &flag);
    EXPECT_EQ(flag, 0);
    flag = 1;
    library.init(&state, &params, &flag);
    EXPECT_EQ(flag, 1);
    library.init(&state, nullptr, nullptr);  // nowhere to store: nothing written
    library.exit(&state, &params);
    library.exit(nullptr, nullptr);
    EXPECT_TRUE(host_recorder().calls.empty());
}

}  // namespace
