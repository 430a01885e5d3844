// SPDX-License-Identifier: Apache-2.0
// The entering-or-leaving test, seen through the order of the two indices the
// library hands to mi_refraction_dir: (1.0, index) entering, (index, 1.0)
// leaving. The count of passages through this shader's surfaces decides it.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "tests/support/library_fixture.h"

namespace {

// Which descriptor a state of a chain ran: the fixture's shader S, another
// one (compared by identity), or none.
enum class Ran { S, other, none };

// One state of a chain, from the current state upwards; the last one listed
// has no parent.
struct Link {
    int32_t ray_type;
    Ran ran;
};

struct EnteringCase {
    const char* chain;
    std::vector<Link> links;  // none: a null state
    bool entering;
};

// The current state and `count` parents of one kind above it.
std::vector<Link> chain_of(Link current, size_t count, Link parent) {
    std::vector<Link> links(count + 1, parent);
    links[0] = current;
    return links;
}

using EnteringTest = LibraryTest;

// The one table of the entering test, for white and coloured photons alike.
TEST_F(EnteringTest, ChainsOfStates) {
    const Link s_root = {0, Ran::S};  // a state with no parent counts for nothing
    const EnteringCase cases[] = {
        {"null state", {}, true},
        {"no parent", {{13, Ran::S}}, true},
        {"parent ran S", {{13, Ran::S}, s_root}, false},
        {"ray type 14", {{14, Ran::S}, s_root}, false},
        {"ray type 15", {{15, Ran::S}, s_root}, false},
        {"ray type 12", {{12, Ran::S}, s_root}, true},
        {"ray type 16", {{16, Ran::S}, s_root}, true},
        {"ray type 0", {{0, Ran::S}, s_root}, true},
        {"ray type -1", {{-1, Ran::S}, s_root}, true},
        {"lowest ray type", {{INT32_MIN, Ran::S}, s_root}, true},
        {"lowest ray type + 1", {{INT32_MIN + 1, Ran::S}, s_root}, true},
        {"highest ray type - 1", {{INT32_MAX - 1, Ran::S}, s_root}, true},
        {"highest ray type", {{INT32_MAX, Ran::S}, s_root}, true},
        // Only the state's own ray type counts, not its parent's.
        {"parent of the lowest ray type", {{13, Ran::S}, {INT32_MIN, Ran::S}}, false},
        {"parent ran another descriptor", {{13, Ran::S}, {0, Ran::other}}, true},
        {"parent ran none", {{13, Ran::S}, {0, Ran::none}}, true},
        {"two passages", {{14, Ran::S}, {15, Ran::S}, s_root}, true},
        // Only the parent's shader is compared: a state that ran another
        // shader still counts when its parent ran S.
        {"middle ran another", {{13, Ran::S}, {13, Ran::other}, s_root}, false},
        {"three passages", {{13, Ran::S}, {14, Ran::S}, {15, Ran::S}, {1, Ran::S}}, false},
        {"non-counting states between",
         {{13, Ran::S}, {2, Ran::S}, {13, Ran::other}, {14, Ran::other}, s_root},
         true},
        // Without a descriptor S is null, and a parent that ran none is S.
        {"no descriptor anywhere", {{13, Ran::none}, {0, Ran::none}}, false},
        // Chains of any length are walked to the end.
        {"999 passages", chain_of({13, Ran::S}, 999, {13, Ran::S}), false},
        {"99999 passages", chain_of({14, Ran::S}, 99999, {14, Ran::S}), false},
        {"100000 passages", chain_of({14, Ran::S}, 100000, {14, Ran::S}), true},
        {"99999 parents that ran another", chain_of({14, Ran::S}, 99999, {14, Ran::other}), true},
        {"99999 passages without a descriptor", chain_of({14, Ran::none}, 99999, {14, Ran::none}),
         false},
        {"100000 passages without a descriptor", chain_of({14, Ran::none}, 100000, {14, Ran::none}),
         true},
    };
    ShaderDescriptor other{};
    // A different descriptor with the same contents never matches.
    const ShaderDescriptor twin = shader;
    params.ior_red = params.ior_magenta = 1.5f;
    for (const EnteringCase& c : cases) {
        const bool has_stranger = std::any_of(c.links.begin(), c.links.end(),
                                              [](const Link& l) { return l.ran == Ran::other; });
        for (const ShaderDescriptor* stranger :
             {static_cast<const ShaderDescriptor*>(&other), &twin}) {
            if (stranger == &twin && !has_stranger) {
                continue;  // the same chain again
            }
            SCOPED_TRACE(c.chain);
            std::vector<RenderState> chain;
            chain.reserve(c.links.size());
            for (const Link& link : c.links) {
                chain.push_back(make_state(link.ran == Ran::S       ? &shader
                                           : link.ran == Ran::other ? stranger
                                                                    : nullptr,
                                           link.ray_type));
            }
            for (size_t i = 0; i + 1 < chain.size(); ++i) {
                chain[i].parent_state = &chain[i + 1];
            }
            // Either branch orders the indices alike: the side the photon
            // comes from first.
            for (const Color& energy : {Color{1, 1, 1, 0}, Color{1, 0.5f, 0, 0}}) {
                reset_host_recorder();
                Color sent = energy;
                ASSERT_EQ(loaded_irisfan().irisfan(&sent, chain.empty() ? nullptr : chain.data(),
                                                   &params),
                          1);
                const HostCall refraction = calls_of(HostFunction::refraction_dir).at(0);
                EXPECT_EQ(bits(refraction.ior_in), bits(c.entering ? 1.0f : 1.5f));
                EXPECT_EQ(bits(refraction.ior_out), bits(c.entering ? 1.5f : 1.0f));
            }
        }
    }
}

}  // namespace
