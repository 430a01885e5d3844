// SPDX-License-Identifier: Apache-2.0
// Hostile host data through the loaded library's exports: every class of
// 32-bit float in each energy channel and each parameter, every class of draw,
// and connection words at any distance holding anything (chains of states of
// any length and ray type are rows of the entering test's table). Whatever
// the values, each photon obeys the rules of photon_checks.h and no byte of
// the host's records changes. Under the sanitizer build the same cases also
// prove there is no undefined behaviour.
#include <cmath>
#include <random>

#include "tests/support/host_arena.h"
#include "tests/support/hostile_classes.h"
#include "tests/support/library_fixture.h"
#include "tests/support/photon_checks.h"

namespace {

std::string describe(const Color& e) {
    char text[64];
    std::snprintf(text, sizeof text, "energy %08x %08x %08x", bits(e.r), bits(e.g), bits(e.b));
    return text;
}

// The sweep's photons go out from a host arena (host_arena.h).
class HostileInputTest : public LibraryTest {
  protected:
    HostileInputTest() : arena_(params) {}

    // What the library reads of the host's memory besides the energy and the
    // chain: the block, the descriptor and the word past each slot.
    std::vector<unsigned char> readable_records() {
        irisfan_params* const block = arena_.block();
        std::vector<unsigned char> copy(reinterpret_cast<unsigned char*>(block),
                                        reinterpret_cast<unsigned char*>(block + 1));
        const auto* descriptor = reinterpret_cast<const unsigned char*>(&shader);
        copy.insert(copy.end(), descriptor, descriptor + sizeof shader);
        for (const float* slot = &block->ior_red; slot <= &block->boost_magenta; ++slot) {
            const unsigned char* word = arena_.word_of(slot, shader.connection_offset);
            copy.insert(copy.end(), word, word + 4);
        }
        return copy;
    }

    // Sends one photon and judges it; the energy, the block, the descriptor
    // and the connection words must come back unchanged.
    void expect_photon(Color energy, const RenderState* from, double draw,
                       PhotonExpectation expected, const std::string& what) {
        SCOPED_TRACE(what);
        reset_host_recorder();
        host_recorder().script = script;
        host_recorder().script.random_results = {draw};
        const Color before = energy;
        const std::vector<unsigned char> records_before = readable_records();
        irisfan_params* const block = arena_.block();
        ASSERT_EQ(loaded_irisfan().irisfan(&energy, const_cast<RenderState*>(from), block), 1);
        EXPECT_EQ(broken_photon_rule(&energy, before, from, block, expected, host_recorder().calls),
                  "");
        EXPECT_EQ(std::memcmp(&energy, &before, sizeof energy), 0) << "energy written";
        EXPECT_TRUE(readable_records() == records_before)
            << "parameter block, descriptor or connection words written";
    }

    HostArena arena_;
    HostScript script;
    const PhotonExpectation kPlain = {true, 0};  // no parent, nothing connected
};

const Color kWhite = {1, 1, 1, 0};
const Color kColoured = {0.25f, 1, 0.5f, 0};

// Every class in every channel at once: the white test alone decides.
TEST_F(HostileInputTest, EveryEnergyClassInEachChannel) {
    const std::vector<float> classes = float_classes();
    const RenderState before = state;
    for (float r : classes) {
        for (float g : classes) {
            for (float b : classes) {
                const Color energy = {r, g, b, from_bits(0xFFFFFFFFu)};
                expect_photon(energy, &state, 0.5, kPlain, describe(energy));
            }
        }
    }
    EXPECT_EQ(std::memcmp(&state, &before, sizeof state), 0);
}

// Each parameter takes every class, in its slot or as the value the host
// evaluates for it; white photons draw every class as well.
TEST_F(HostileInputTest, EveryParameterClassWithEveryDraw) {
    const std::vector<double> draws = draw_classes();
    const int32_t offset = 64;  // each slot's word lies 64 bytes past it
    float* const slots = arena_.slots();
    for (int i = 0; i < 5; ++i) {
        for (float value : float_classes()) {
            for (bool connected : {false, true}) {
                *arena_.block() = params;
                float evaluated = value;
                if (connected) {
                    shader.connection_offset = offset;
                    arena_.set_word(&slots[i], offset, 1);
                    script.phen_eval_default = &evaluated;
                } else {
                    shader.connection_offset = 0;
                    slots[i] = value;
                }
                const std::string what = "parameter " + std::to_string(i) + " = " +
                                         std::to_string(bits(value)) +
                                         (connected ? ", evaluated" : ", in the slot");
                const PhotonExpectation expected = {true, connected ? 1u << i : 0u};
                for (double draw : draws) {
                    expect_photon(kWhite, &state, draw, expected,
                                  what + ", draw " + std::to_string(draw));
                }
                expect_photon(kColoured, &state, 0.5, expected, what + ", coloured");
                arena_.set_word(&slots[i], offset, 0);
                script.phen_eval_default = nullptr;
            }
        }
    }
}

// White photons of every class of energy, against every class of draw.
TEST_F(HostileInputTest, EveryDrawForEveryWhiteEnergy) {
    for (float channel : float_classes()) {
        const Color energy = {channel, channel, channel, 0};
        for (double draw : draw_classes()) {
            expect_photon(energy, &state, draw, kPlain,
                          describe(energy) + ", draw " + std::to_string(draw));
        }
    }
}

// Connection words before or far past the block, at aligned and unaligned
// distances, holding 0, 1, -1 or random bits; with the host's evaluation
// giving no address (the slot then counts) or a value.
TEST_F(HostileInputTest, ConnectionWordsAtAnyDistance) {
    std::mt19937 random_bits(20261222);
    const int32_t reach = static_cast<int32_t>(HostArena::kReach);
    const int32_t offsets[] = {-reach, -65536, -4099, -24,  -21,   -20,
                               20,     23,     64,    4096, 65535, reach - 20};
    float evaluated = 1.25f;
    const float* const slots = arena_.slots();
    for (int32_t offset : offsets) {
        for (int fill = 0; fill < 4; ++fill) {
            shader.connection_offset = offset;
            unsigned connected = 0;
            for (unsigned i = 0; i < 5; ++i) {
                const uint32_t words[] = {0u, 1u, 0xFFFFFFFFu, random_bits()};
                // Random bits differ from word to word; a zero among them is
                // left unconnected like any other.
                const uint32_t word = words[fill];
                arena_.set_word(&slots[i], offset, word);
                connected |= word != 0 ? 1u << i : 0u;
            }
            for (const void* result :
                 {static_cast<const void*>(nullptr), static_cast<const void*>(&evaluated)}) {
                script.phen_eval_default = result;
                const std::string what = "offset " + std::to_string(offset) + ", fill " +
                                         std::to_string(fill) +
                                         (result ? ", evaluated" : ", no address");
                expect_photon(kWhite, &state, 0.3, {true, connected}, what);
                expect_photon(kColoured, &state, 0.3, {true, connected}, what + ", coloured");
            }
            arena_.clear_words(offset);
        }
    }
}

}  // namespace
