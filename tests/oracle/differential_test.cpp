// SPDX-License-Identifier: Apache-2.0
// The library against the oracle, bit for bit. Both are loaded side by side
// in one stand-in host; each photon's host data goes through each, and every
// host call, argument and record the two hosts see is compared
// (side_by_side.h). First a product of the hostile classes of input, then a
// million random photons from a fixed seed; the exports besides the photon
// entry, and the diagnostics of failed lookups, too.
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "standin/host_seam.h"
#include "tests/oracle/side_by_side.h"
#include "tests/support/host_arena.h"
#include "tests/support/hostile_classes.h"
#include "tests/support/library_fixture.h"
#include "tests/support/load_or_abort.h"

namespace {

#if defined(IRISFAN_SANITIZED)
// The sanitized library is not the shipped one: where two NaNs meet, its
// compilation chooses for itself (side_by_side.h). It is here to find
// undefined behaviour, for which a tenth of the random photons suffices.
constexpr NanPayloads kNanPayloads = NanPayloads::any;
constexpr long kRandomPhotons = 100000;
#else
constexpr NanPayloads kNanPayloads = NanPayloads::exact;
constexpr long kRandomPhotons = 1000000;
#endif

const ShaderLibrary& loaded_oracle() {
    static const ShaderLibrary library = load_or_abort(IRISFAN_ORACLE_PATH);
    return library;
}

// The draws where a choice of piece can slip, beyond the classes: each
// threshold, the floats nearest them and 0, with three neighbouring doubles on
// each side; values just off the thresholds, past both ends and tiny; NaNs of
// both signs with payloads.
std::vector<double> threshold_draws() {
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<double> t = draw_classes();
    for (double edge :
         {0.2, 0.4, 0.6, 0.8, 1.0, static_cast<double>(0.2f), static_cast<double>(0.4f),
          static_cast<double>(0.6f), static_cast<double>(0.8f), 0.0}) {
        double below = edge, above = edge;
        t.push_back(edge);
        for (int i = 0; i < 3; ++i) {
            below = std::nextafter(below, -inf);
            above = std::nextafter(above, inf);
            t.push_back(below);
            t.push_back(above);
        }
    }
    for (double special : {1e-300, -0.3, 1.5, 1e300, -1e300, 0.9999999999, 0.3999999999,
                           0.4000000001, 0.7999999999, 0.8000000001}) {
        t.push_back(special);
    }
    for (uint64_t nan : {0xFFF8000000000000ull, 0x7FF800000000ABCDull, 0xFFFC000000001234ull,
                         0xFFF0000000000001ull}) {
        t.push_back(double_from_bits(nan));
    }
    return t;
}

std::string energy_text(const Color& e) {
    char text[80];
    std::snprintf(text, sizeof text, "energy %08x %08x %08x %08x", bits(e.r), bits(e.g), bits(e.b),
                  bits(e.a));
    return text;
}

// Everything of one photon's host data a reader needs to send it again.
std::string describe(const HostPhoton& photon) {
    std::string text = energy_text(photon.energy);
    const float* slots = &photon.params->ior_red;
    text += ", parameters";
    for (int i = 0; i < 5; ++i) {
        text += " " + std::to_string(bits(slots[i]));
    }
    size_t states = 0;
    for (const RenderState* s = photon.state; s != nullptr && states < 100; s = s->parent_state) {
        if (states < 16) {
            text += (states == 0 ? ", ray types " : " ") + std::to_string(s->ray_type);
        }
        ++states;
    }
    text += ", " + std::to_string(states) + " states";
    if (photon.state != nullptr && photon.state->current_shader != nullptr) {
        text += ", connection offset " +
                std::to_string(photon.state->current_shader->connection_offset);
    }
    for (double draw : photon.script.random_results) {
        char hex[40];
        std::snprintf(hex, sizeof hex, ", draw %016" PRIx64, bits(draw));
        text += hex;
    }
    text +=
        photon.script.phen_eval_default != nullptr ? ", evaluated value" : ", no evaluated address";
    return text;
}

// Host memory for the photons: a host arena (host_arena.h), the shader's
// descriptor, another one, and a state whose parent ran another shader.
class DifferentialTest : public ::testing::Test {
  protected:
    static constexpr int kReportedPhotons = 5;

    DifferentialTest() : arena_(kParams), block_(arena_.block()) {}

    void SetUp() override {
        ASSERT_EQ(loaded_irisfan().set_module_handle(standin_self_module()), 0);
        ASSERT_EQ(loaded_oracle().set_module_handle(standin_self_module()), 0);
        reset_host_recorder();
    }

    void TearDown() override { EXPECT_EQ(differing_, 0u) << "photons on which the two differ"; }

    // The block, the descriptors, the states and the word past each slot.
    std::vector<HostSpan> readable() {
        std::vector<HostSpan> spans = {{block_, sizeof *block_},
                                       {&shader_, sizeof shader_},
                                       {&other_, sizeof other_},
                                       {&state_, sizeof state_},
                                       {&outside_, sizeof outside_}};
        if (shader_.connection_offset != 0) {
            for (const float* slot = &block_->ior_red; slot <= &block_->boost_magenta; ++slot) {
                spans.push_back({arena_.word_of(slot, shader_.connection_offset), 4});
            }
        }
        return spans;
    }

    HostPhoton photon(const Color& energy, const RenderState* state, double draw) {
        HostPhoton p = {energy, state, block_, script_, readable()};
        p.script.random_results = {draw};
        return p;
    }

    // Sends the photon through both; the first few that differ are reported
    // in full, with `what` and the photon's number if it has one, the rest
    // counted.
    void expect_same(const HostPhoton& photon, const std::string& what = "", long number = -1) {
        const std::string difference =
            compare_photon(loaded_irisfan(), loaded_oracle(), photon, kNanPayloads);
        if (!difference.empty() && ++differing_ <= kReportedPhotons) {
            ADD_FAILURE() << what << (number >= 0 ? " " + std::to_string(number) : "")
                          << (what.empty() ? "" : ", ") << describe(photon) << ": " << difference;
        }
    }

    // Whether the last photon sent drew from the host.
    static bool took_a_draw() {
        for (const HostCall& call : host_recorder().calls) {
            if (call.kind == HostFunction::random) {
                return true;
            }
        }
        return false;
    }

    static constexpr irisfan_params kParams = {1.5f, 1.7f, 1.0f, 2.0f, 4.0f};
    HostArena arena_;
    irisfan_params* const block_;
    ShaderDescriptor shader_{};
    ShaderDescriptor other_{};
    RenderState outside_ = make_state(&other_, 0);
    RenderState state_ = make_state(&shader_, 13, &outside_);  // enters
    HostScript script_;
    size_t differing_ = 0;
};

const Color kWhite = {1, 1, 1, 0};
const Color kColoured = {0.25f, 1, 0.5f, 0};

TEST_F(DifferentialTest, EveryEnergyClassInEachChannelWithEveryDraw) {
    const std::vector<float> classes = float_classes();
    const std::vector<double> draws = draw_classes();
    for (float r : classes) {
        for (float g : classes) {
            for (float b : classes) {
                const Color energy = {r, g, b, from_bits(0xFFFFFFFFu)};
                expect_same(photon(energy, &state_, draws[0]));
                // The other draws only for a photon that takes one.
                for (size_t i = 1; i < draws.size() && took_a_draw(); ++i) {
                    expect_same(photon(energy, &state_, draws[i]));
                }
            }
        }
    }
}

// Each parameter takes every class, in its slot or as the value the host
// evaluates for it, against every draw.
TEST_F(DifferentialTest, EveryParameterClassInTheSlotOrEvaluated) {
    const std::vector<double> draws = threshold_draws();
    const int32_t offset = 64;
    float* const slots = arena_.slots();
    for (int i = 0; i < 5; ++i) {
        for (float value : float_classes()) {
            for (bool connected : {false, true}) {
                *block_ = kParams;
                float evaluated = value;
                if (connected) {
                    shader_.connection_offset = offset;
                    arena_.set_word(&slots[i], offset, 1);
                    script_.phen_eval_default = &evaluated;
                } else {
                    slots[i] = value;
                }
                for (const Color& energy : {kWhite, Color{3, 3, 3, 7}, Color{-2, -2, -2, 0}}) {
                    for (double draw : draws) {
                        expect_same(photon(energy, &state_, draw));
                    }
                }
                for (const Color& energy : {kColoured, Color{0, 0, 1, 0}, Color{1, 0, 1, 0}}) {
                    expect_same(photon(energy, &state_, 0.5));
                }
                arena_.set_word(&slots[i], offset, 0);
                shader_.connection_offset = 0;
                script_.phen_eval_default = nullptr;
            }
        }
    }
}

// The draw sweep over parameter sets and energies where the split shows most:
// falling indices, negative and overflowing energies, signed zeros, infinite
// parameters; every threshold draw and thousands of uniform ones.
TEST_F(DifferentialTest, EveryThresholdDrawAndManyUniformOnes) {
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        irisfan_params params;
        Color incoming;
    } cases[] = {
        {{1.5f, 1.7f, 1.0f, 2.0f, 4.0f}, {1, 1, 1, 0}},
        {{1.5f, 1.7f, 0.0f, 0.0f, 0.0f}, {3, 3, 3, 0}},
        {{2.4f, 1.3f, -3.0f, -0.5f, 7.25f}, {-2, -2, -2, 0}},
        {{1.0f, 1.0f, 1e30f, -1e30f, 3e38f}, {1e30f, 1e30f, 1e30f, 0}},
        {{-0.0f, 0.0f, -0.0f, 0.0f, -0.0f}, {-0.0f, -0.0f, -0.0f, 0}},
        {{1.5f, inf, inf, -inf, inf}, {1, 1, 1, 0}},
    };
    std::vector<double> draws = threshold_draws();
    uint32_t x = 2463534242u;  // xorshift32, a fixed sequence
    for (int i = 0; i < 4000; ++i) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        draws.push_back(static_cast<double>(x) * 0x1p-32);
    }
    for (const auto& c : cases) {
        *block_ = c.params;
        for (double draw : draws) {
            expect_same(photon(c.incoming, &state_, draw));
        }
    }
}

// Connection words before or far past the block, at aligned and unaligned
// distances, holding 0, 1, -1 or random bits; the host's evaluation giving no
// address, one value for all, or a value per slot.
TEST_F(DifferentialTest, ConnectionWordsAtAnyDistance) {
    std::mt19937 random_bits(20261222);
    const int32_t reach = static_cast<int32_t>(HostArena::kReach);
    const int32_t offsets[] = {-reach, -65536, -4099, -24, -21, -20,  -4,    -1,
                               1,      4,      20,    23,  64,  4096, 65535, reach - 20};
    float evaluated = 1.25f;
    const float* const slots = arena_.slots();
    for (int32_t offset : offsets) {
        for (int fill = 0; fill < 4; ++fill) {
            shader_.connection_offset = offset;
            for (unsigned i = 0; i < 5; ++i) {
                const uint32_t words[] = {0u, 1u, 0xFFFFFFFFu, random_bits()};
                arena_.set_word(&slots[i], offset, words[fill]);
            }
            for (int result = 0; result < 3; ++result) {
                script_ = HostScript{};
                script_.phen_eval_default = result == 1 ? &evaluated : nullptr;
                if (result == 2) {
                    for (unsigned i = 0; i < 5; ++i) {
                        script_.phen_eval_values[&slots[i]] = 0.5f + static_cast<float>(i);
                    }
                }
                for (const Color& energy : {kWhite, kColoured}) {
                    expect_same(photon(energy, &state_, 0.3), "offset " + std::to_string(offset) +
                                                                  ", fill " + std::to_string(fill) +
                                                                  ", evaluation " +
                                                                  std::to_string(result));
                }
            }
            arena_.clear_words(offset);
            *block_ = kParams;
        }
    }
}

// Chains of none, one, a few and 10^5 states, whose parents ran this shader,
// another one, or none.
TEST_F(DifferentialTest, StateChainsOfAnyLength) {
    struct ChainCase {
        size_t length;
        bool all_ran_this_shader;  // else every parent ran another descriptor
        bool without_descriptor;   // every state's current_shader is null
    };
    const ChainCase cases[] = {
        {1, true, false},       {2, true, false},      {3, true, false},
        {2, false, false},      {100000, true, false}, {100001, true, false},
        {100000, false, false}, {100000, true, true},  {100001, true, true},
    };
    for (const Color& energy : {kWhite, kColoured}) {
        expect_same(photon(energy, nullptr, 0.3), "no state");
        for (const ChainCase& c : cases) {
            const ShaderDescriptor* current = c.without_descriptor ? nullptr : &shader_;
            const ShaderDescriptor* parents = c.all_ran_this_shader ? current : &other_;
            std::vector<RenderState> chain(c.length, make_state(parents, 14));
            chain[0].current_shader = current;
            for (size_t i = 0; i + 1 < c.length; ++i) {
                chain[i].parent_state = &chain[i + 1];
            }
            HostPhoton p = photon(energy, chain.data(), 0.3);
            p.readable.push_back({chain.data(), chain.size() * sizeof(RenderState)});
            expect_same(p, "chain of " + std::to_string(c.length));
        }
    }
}

// Every class of ray type on each of three states, whose shaders are this
// one, another or none.
TEST_F(DifferentialTest, EveryRayTypeClassAlongAChain) {
    const std::vector<int32_t> ray_types = ray_type_classes();
    const ShaderDescriptor* shaders[] = {&shader_, &other_, nullptr};
    for (int32_t current : ray_types) {
        for (int32_t parent : ray_types) {
            for (const ShaderDescriptor* parent_shader : shaders) {
                for (const ShaderDescriptor* grandparent_shader : shaders) {
                    RenderState grandparent = make_state(grandparent_shader, 13);
                    RenderState middle = make_state(parent_shader, parent, &grandparent);
                    RenderState state = make_state(&shader_, current, &middle);
                    for (const Color& energy : {kWhite, kColoured}) {
                        HostPhoton p = photon(energy, &state, 0.7);
                        p.readable.push_back({&grandparent, sizeof grandparent});
                        p.readable.push_back({&middle, sizeof middle});
                        p.readable.push_back({&state, sizeof state});
                        expect_same(p);
                    }
                }
            }
        }
    }
}

// What the host gives back: a direction left unwritten, a failed refraction,
// and directions of every class.
TEST_F(DifferentialTest, WhatTheHostGivesBack) {
    for (float value : float_classes()) {
        for (int variant = 0; variant < 4; ++variant) {
            script_ = HostScript{};
            script_.refraction_writes = variant != 1;
            script_.refraction_result = variant == 2 ? 0 : variant == 3 ? -1 : 1;
            script_.refraction_direction = {value, -value, 0.5f};
            for (const Color& energy : {kWhite, kColoured}) {
                expect_same(photon(energy, &state_, 0.45));
            }
        }
    }
}

// With no handle (each first lookup prints a line, then finds the stand-in's
// functions in the process) and with a module that exports none of them
// (every lookup fails and prints its line), the two write the same lines and
// make the same calls.
TEST_F(DifferentialTest, DiagnosticsOfFailedLookups) {
    std::string error;
    void* no_host_functions = standin_open_module(NO_HOST_FUNCTIONS_MODULE_PATH, &error);
    ASSERT_NE(no_host_functions, nullptr) << error;
    struct Word {
        irisfan_params params = kParams;
        uint32_t connected[5] = {1, 1, 1, 1, 1};
    } block;
    ShaderDescriptor connected{};
    connected.connection_offset = offsetof(Word, connected);
    RenderState connected_state = make_state(&connected);
    for (void* handle : {static_cast<void*>(nullptr), no_host_functions}) {
        SCOPED_TRACE(handle ? "no host functions" : "no handle");
        ASSERT_EQ(loaded_irisfan().set_module_handle(handle), 0);
        ASSERT_EQ(loaded_oracle().set_module_handle(handle), 0);
        std::string every_line;
        for (int round = 0; round < 2; ++round) {
            for (RenderState* state : {&state_, &connected_state}) {
                for (const Color& energy : {kWhite, kColoured}) {
                    HostPhoton p = {energy, state, &block.params, script_, {}};
                    ::testing::internal::CaptureStderr();
                    PhotonRun library = run_photon(loaded_irisfan(), p);
                    library.diagnostics = ::testing::internal::GetCapturedStderr();
                    ::testing::internal::CaptureStderr();
                    PhotonRun oracle = run_photon(loaded_oracle(), p);
                    oracle.diagnostics = ::testing::internal::GetCapturedStderr();
                    EXPECT_EQ(first_difference(library, oracle, kNanPayloads), "")
                        << "round " << round;
                    every_line += library.diagnostics;
                }
            }
        }
        EXPECT_NE(every_line, "");
    }
    ASSERT_EQ(loaded_irisfan().set_module_handle(standin_self_module()), 0);
    ASSERT_EQ(loaded_oracle().set_module_handle(standin_self_module()), 0);
    standin_close_module(no_host_functions);
}

// irisfan_init stores 0 through the flag for a null parameter pointer, and
// otherwise writes nothing; version and exit; none calls the host.
TEST_F(DifferentialTest, InitVersionAndExit) {
    EXPECT_EQ(loaded_irisfan().version(), loaded_oracle().version());
    for (HostBoolean before : {1, 0, -1, 0x5A5A5A5A}) {
        for (irisfan_params* params : {static_cast<irisfan_params*>(nullptr), block_}) {
            for (RenderState* state : {static_cast<RenderState*>(nullptr), &state_}) {
                HostBoolean library_flag = before, oracle_flag = before;
                loaded_irisfan().init(state, params, &library_flag);
                loaded_oracle().init(state, params, &oracle_flag);
                EXPECT_EQ(library_flag, oracle_flag)
                    << "flag " << before << (params ? ", parameters" : ", no parameters")
                    << (state ? ", a state" : ", no state");
            }
        }
    }
    loaded_irisfan().init(&state_, nullptr, nullptr);
    loaded_oracle().init(&state_, nullptr, nullptr);
    loaded_irisfan().exit(&state_, block_);
    loaded_oracle().exit(nullptr, nullptr);
    EXPECT_TRUE(host_recorder().calls.empty());
    EXPECT_EQ(std::memcmp(block_, &kParams, sizeof kParams), 0);
}

// A fixed sequence of random words, the same on every platform: the engine is
// specified to the bit (the distributions of <random> are not, so none is
// used).
class RandomWords {
  public:
    uint32_t word() { return static_cast<uint32_t>(engine_()); }
    uint64_t long_word() {
        const uint64_t high = word();
        return high << 32 | word();
    }
    uint32_t below(uint32_t n) { return word() % n; }
    bool one_in(uint32_t n) { return below(n) == 0; }
    double unit() { return static_cast<double>(long_word() >> 11) * 0x1p-53; }
    float any_float() { return from_bits(word()); }
    template <typename T>
    T pick(const std::vector<T>& values) {
        return values[below(static_cast<uint32_t>(values.size()))];
    }

  private:
    std::mt19937 engine_{20261222u};
};

// Host data of random photons: energies white and coloured, parameters,
// connection words, evaluated values, draws, chains and what the host gives
// back, mostly as a render has them and now and then of any class or any
// bits.
class RandomHost {
  public:
    static constexpr size_t kArena = 256;
    static constexpr size_t kBlockAt = 128;

    RandomHost() : arena_(kArena), classes_(float_classes()), draws_(draw_classes()) {}

    HostPhoton next() {
        HostPhoton p{};
        auto* block = reinterpret_cast<irisfan_params*>(arena_.data() + kBlockAt);
        make_arena(block);
        make_chain();
        p.energy = random_.one_in(2) ? white() : coloured();
        p.energy.a = random_.any_float();
        p.state = chain_.empty() ? nullptr : chain_.data();
        p.params = block;
        make_script(&p.script, block);
        p.readable = {{arena_.data(), arena_.size()},
                      {&shader_, sizeof shader_},
                      {&other_, sizeof other_},
                      {chain_.data(), chain_.size() * sizeof(RenderState)}};
        return p;
    }

  private:
    float value(float plausible) {
        const uint32_t kind = random_.below(10);
        return kind == 0 ? random_.pick(classes_) : kind == 1 ? random_.any_float() : plausible;
    }

    Color white() {
        const float v = value(static_cast<float>(4.0 * random_.unit()));
        Color e = {v, v, v, 0};
        if (random_.one_in(10)) {
            // A NaN green is white whatever red and blue hold.
            e = {value(0.5f), from_bits(0x7FC00000u | random_.below(1u << 22)), value(2.0f), 0};
        }
        return e;
    }

    Color coloured() {
        return {value(static_cast<float>(3.0 * random_.unit())),
                value(static_cast<float>(3.0 * random_.unit())),
                value(static_cast<float>(3.0 * random_.unit())), 0};
    }

    void make_arena(irisfan_params* block) {
        // Connected in three photons of ten; every word lies within the arena.
        shader_.connection_offset = 0;
        if (random_.below(10) < 3) {
            const int32_t lowest = -static_cast<int32_t>(kBlockAt);
            const int32_t highest = static_cast<int32_t>(kArena - kBlockAt) - 24;
            shader_.connection_offset =
                lowest +
                static_cast<int32_t>(random_.below(static_cast<uint32_t>(highest - lowest + 1)));
            for (size_t i = 0; i < 5; ++i) {
                const uint32_t word = random_.one_in(2) ? 0u : random_.word() | 1u;
                std::memcpy(arena_.data() + kBlockAt + 4 * i + shader_.connection_offset, &word,
                            sizeof word);
            }
        }
        other_.connection_offset = static_cast<int32_t>(random_.below(64));
        *block = {value(static_cast<float>(1.0 + 1.5 * random_.unit())),
                  value(static_cast<float>(1.0 + 1.5 * random_.unit())),
                  value(static_cast<float>(-2.0 + 10.0 * random_.unit())),
                  value(static_cast<float>(-2.0 + 10.0 * random_.unit())),
                  value(static_cast<float>(-2.0 + 10.0 * random_.unit()))};
    }

    // Up to 16 states, now and then a few hundred; none for a null state.
    void make_chain() {
        size_t length = random_.below(17);
        if (random_.one_in(1000)) {
            length = 100 + random_.below(300);
        }
        chain_.assign(length, RenderState{});
        const std::vector<int32_t> ray_types = ray_type_classes();
        for (size_t i = 0; i < length; ++i) {
            RenderState& s = chain_[i];
            const uint32_t kind = random_.below(10);
            s.ray_type = kind < 6   ? 13 + static_cast<int32_t>(random_.below(3))
                         : kind < 9 ? random_.pick(ray_types)
                                    : static_cast<int32_t>(random_.word());
            const uint32_t shader = random_.below(10);
            const bool current = i == 0;
            s.current_shader = shader < (current ? 8u : 5u)   ? &shader_
                               : shader < (current ? 9u : 8u) ? &other_
                                                              : nullptr;
            s.parent_state = i + 1 < length ? &chain_[i + 1] : nullptr;
        }
    }

    void make_script(HostScript* script, irisfan_params* block) {
        const uint32_t draw = random_.below(10);
        script->random_results = {draw < 8   ? random_.unit()
                                  : draw < 9 ? random_.pick(draws_)
                                             : double_from_bits(random_.long_word())};
        evaluated_ = value(static_cast<float>(1.0 + random_.unit()));
        const uint32_t evaluation = random_.below(5);
        script->phen_eval_default = evaluation < 3 ? &evaluated_ : nullptr;
        if (evaluation == 4) {
            const float* slots = &block->ior_red;
            for (int i = 0; i < 5; ++i) {
                if (random_.one_in(2)) {
                    script->phen_eval_values[&slots[i]] = value(static_cast<float>(random_.unit()));
                }
            }
        }
        script->refraction_writes = !random_.one_in(10);
        script->refraction_result = static_cast<HostBoolean>(random_.below(2));
        script->refraction_direction = {random_.any_float(), random_.any_float(),
                                        random_.any_float()};
    }

    RandomWords random_;
    std::vector<unsigned char> arena_;
    const std::vector<float> classes_;
    const std::vector<double> draws_;
    ShaderDescriptor shader_{};
    ShaderDescriptor other_{};
    std::vector<RenderState> chain_;
    float evaluated_ = 0.0f;
};

TEST_F(DifferentialTest, AMillionRandomPhotons) {
    const std::string kWhat = "random photon";
    RandomHost host;
    for (long i = 0; i < kRandomPhotons; ++i) {
        expect_same(host.next(), kWhat, i);
    }
}

}  // namespace
