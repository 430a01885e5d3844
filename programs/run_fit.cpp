// SPDX-License-Identifier: Apache-2.0
#include "programs/run_fit.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "caustics/photon_pass.h"

namespace {

// All that a process can address, and more than any 32-bit one has.
constexpr uint64_t kAddressSpace = uint64_t{SIZE_MAX} + 1;

std::string megabytes(uint64_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f MB", static_cast<double>(bytes) / 1e6);
    return text;
}

}  // namespace

bool photons_fit(uint64_t photons, std::string* message) {
    const uint64_t peak = photon_pass_peak_bytes(photons);
    const uint64_t block = photon_pass_largest_block(photons);
    bool fits = peak < kAddressSpace && block <= static_cast<uint64_t>(PTRDIFF_MAX);
    if (fits) {
        // Asked for now and given back at once: untouched, it costs no
        // memory, and an address space without room for it says so here.
        void* trial = std::malloc(static_cast<size_t>(block));
        fits = trial != nullptr;
        std::free(trial);
    }
    if (!fits) {
        *message = "--photons " + std::to_string(photons) + ": a pass of that many photons needs " +
                   megabytes(peak) + " of memory at its peak, in one block of " + megabytes(block) +
                   ", more than this 32-bit process can hold (give fewer --photons, and more "
                   "--passes for as many in all)";
    }
    return fits;
}
