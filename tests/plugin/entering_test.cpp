// The entering-or-leaving test, seen through the order of the two indices the
// library hands to mi_refraction_dir: (1.0, index) entering, (index, 1.0)
// leaving. The count of passages through this shader's surfaces decides it.
#include <cstdint>
#include <deque>

#include "tests/support/library_fixture.h"

namespace {

// One state of a chain, from the current state upwards; the last one listed
// has no parent. `ran_this_shader` says whether its current_shader is the
// current state's descriptor (by identity) or another one.
struct Link {
    int32_t ray_type;
    bool ran_this_shader;
};

struct EnteringCase {
    const char* chain;
    std::vector<Link> links;
    bool entering;
};

using EnteringTest = LibraryTest;

TEST_F(EnteringTest, ChainsOfStates) {
    const EnteringCase cases[] = {
        {"no parent", {{13, true}}, true},
        {"parent ran S", {{13, true}, {0, true}}, false},
        {"ray type 12", {{12, true}, {0, true}}, true},
        {"ray type 16", {{16, true}, {0, true}}, true},
        {"lowest ray type", {{INT32_MIN, true}, {0, true}}, true},
        {"highest ray type", {{INT32_MAX, true}, {0, true}}, true},
        {"ray type 14", {{14, true}, {0, true}}, false},
        {"ray type 15", {{15, true}, {0, true}}, false},
        {"parent ran another descriptor", {{13, true}, {0, false}}, true},
        {"two passages", {{14, true}, {15, true}, {0, true}}, true},
        // Only the parent's shader is compared: a state that ran another
        // shader still counts when its parent ran S.
        {"middle ran another", {{13, true}, {13, false}, {0, true}}, false},
        {"three passages", {{13, true}, {14, true}, {15, true}, {1, true}}, false},
        {"non-counting states between",
         {{13, true}, {2, true}, {13, false}, {14, false}, {0, true}},
         true},
    };
    ShaderDescriptor other{};
    // A different descriptor with the same contents never matches.
    const ShaderDescriptor twin = shader;
    params.ior_red = params.ior_magenta = 1.5f;
    for (const EnteringCase& c : cases) {
        for (const ShaderDescriptor* stranger :
             {static_cast<const ShaderDescriptor*>(&other), &twin}) {
            SCOPED_TRACE(c.chain);
            std::deque<RenderState> chain;
            for (const Link& link : c.links) {
                chain.push_back(
                    make_state(link.ran_this_shader ? &shader : stranger, link.ray_type));
            }
            for (size_t i = 0; i + 1 < chain.size(); ++i) {
                chain[i].parent_state = &chain[i + 1];
            }
            Color energy = {1, 1, 1, 0};
            reset_host_recorder();
            ASSERT_EQ(shader_library().irisfan(&energy, &chain[0], &params), 1);
            const HostCall refraction = calls_of(HostCallKind::refraction_dir).at(0);
            EXPECT_EQ(bits(refraction.ior_in), bits(c.entering ? 1.0f : 1.5f));
            EXPECT_EQ(bits(refraction.ior_out), bits(c.entering ? 1.5f : 1.0f));
        }
    }
}

TEST_F(EnteringTest, NullStateEnters) {
    params.ior_red = params.ior_magenta = 1.5f;
    Color energy = {0, 1, 0, 0};
    ASSERT_EQ(shader_library().irisfan(&energy, nullptr, &params), 1);
    const HostCall refraction = calls_of(HostCallKind::refraction_dir).at(0);
    EXPECT_EQ(bits(refraction.ior_in), bits(1.0f));
    EXPECT_EQ(bits(refraction.ior_out), bits(1.5f));
}

// Chains of any length are walked to the end.
TEST_F(EnteringTest, LongChainParity) {
    params.ior_red = params.ior_magenta = 1.5f;
    for (size_t length : {1000u, 100001u}) {
        std::vector<RenderState> chain(length, make_state(&shader, 13));
        for (size_t i = 0; i + 1 < length; ++i) {
            chain[i].parent_state = &chain[i + 1];
        }
        reset_host_recorder();
        Color energy = {1, 1, 1, 0};
        ASSERT_EQ(shader_library().irisfan(&energy, &chain[0], &params), 1);
        // length - 1 states have a parent that ran S.
        const bool entering = (length - 1) % 2 == 0;
        EXPECT_EQ(bits(calls_of(HostCallKind::refraction_dir).at(0).ior_in),
                  bits(entering ? 1.0f : 1.5f))
            << length;
    }
}

}  // namespace
