// SPDX-License-Identifier: Apache-2.0
// The host's memory is only read, and many threads may send photons at once.
#include <thread>

#include "standin/host_seam.h"
#include "tests/support/library_fixture.h"

namespace {

using HostMemoryTest = LibraryTest;

// Every record the library is handed lies in pages that fault on any write.
TEST_F(HostMemoryTest, HostRecordsAreOnlyRead) {
    // Keeping everything the library is handed in one struct lets a single protect call cover it
    // all, and fixes the distance from params to connection_words.
    struct Records {
        Color white;
        Color coloured;
        RenderState parent;
        RenderState state;
        ShaderDescriptor shader;
        irisfan_params params;
        uint32_t connection_words[5];
    };
    const size_t size = 4 * 4096;
    void* pages = standin_allocate_pages(size);
    auto* records = new (pages) Records{};
    records->white = {1, 1, 1, 0};
    records->coloured = {0.25f, 1, 0.5f, 0};
    // Added to a parameter slot's address, this offset gives that slot's connection word: slot i
    // and word i both lie 4 * i bytes into their arrays.
    records->shader.connection_offset =
        offsetof(Records, connection_words) - offsetof(Records, params);
    // The parent runs the same shader, which makes the photon a leaving one.
    records->parent = make_state(&records->shader, 1);
    records->state = make_state(&records->shader, 13, &records->parent);
    records->params = params;
    for (uint32_t& word : records->connection_words) {
        word = 1;
    }
    // This must follow the last write to the records, since the test's own stores would fault from
    // here on too.
    standin_protect_read_only(pages, size);

    // Results are keyed by slot address. With both ends of the index range at 1.5, the expected
    // index does not depend on the draw.
    auto& values = host_recorder().script.phen_eval_values;
    values[&records->params.ior_red] = 1.5f;
    values[&records->params.ior_magenta] = 1.5f;
    EXPECT_EQ(loaded_irisfan().irisfan(&records->white, &records->state, &records->params), 1);
    EXPECT_EQ(loaded_irisfan().irisfan(&records->coloured, &records->state, &records->params), 1);
    // Leaving: (1.5, 1.0) for both photons; 5 + 2 evaluations.
    EXPECT_EQ(calls_of(HostFunction::phen_eval).size(), 7u);
    for (const HostCall& refraction : calls_of(HostFunction::refraction_dir)) {
        EXPECT_EQ(bits(refraction.ior_in), bits(1.5f));
    }
    standin_free_pages(pages, size);
}

// Each thread scripts its own draws; the results match those of one thread.
TEST_F(HostMemoryTest, ThreadsGetTheSameResultsAsOneThread) {
    constexpr int kThreads = 8;
    constexpr int kPhotons = 2000;
    // The reset and the script belong inside the lambda, so that they run on the thread that sends
    // the photons.
    auto run = [this](int seed, std::vector<HostCall>* calls) {
        reset_host_recorder();
        for (int i = 0; i < kPhotons; ++i) {
            // Draws lie in [0, 1): seed 1 with i = 1 gives 112648 % 10007 = 2571, so about 0.257.
            // The largest sum, 209408704, still fits an int.
            host_recorder().script.random_results.push_back((seed * 7919 + i * 104729) % 10007 /
                                                            10007.0);
        }
        for (int i = 0; i < kPhotons; ++i) {
            // Every third photon is coloured, so both paths run interleaved.
            Color energy = i % 3 == 0 ? Color{0.2f, 0.7f, 0.1f, 0} : Color{2, 2, 2, 0};
            RenderState local_state = state;
            loaded_irisfan().irisfan(&energy, &local_state, &params);
        }
        *calls = host_recorder().calls;
    };
    // Sized up front, so the element addresses given to the threads stay valid and no two threads
    // write the same element.
    std::vector<std::vector<HostCall>> alone(kThreads), together(kThreads);
    for (int t = 0; t < kThreads; ++t) {
        run(t, &alone[t]);
    }
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back(run, t, &together[t]);
    }
    // The results in together may be read only after every join.
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (int t = 0; t < kThreads; ++t) {
        // A fatal check, because the loop indexes both lists by the length of the first.
        ASSERT_EQ(alone[t].size(), together[t].size());
        for (size_t i = 0; i < alone[t].size(); ++i) {
            const HostCall& a = alone[t][i];
            const HostCall& b = together[t][i];
            ASSERT_EQ(a.kind, b.kind);
            // Comparing bits tells 0.0 from -0.0 and lets identical NaNs match.
            EXPECT_EQ(bits(a.ior_in), bits(b.ior_in));
            EXPECT_EQ(bits(a.ior_out), bits(b.ior_out));
            EXPECT_EQ(bits(a.energy_value.r), bits(b.energy_value.r));
            EXPECT_EQ(bits(a.energy_value.g), bits(b.energy_value.g));
            EXPECT_EQ(bits(a.energy_value.b), bits(b.energy_value.b));
        }
    }
}

}  // namespace
