// SPDX-License-Identifier: Apache-2.0
#include "programs/run_fit.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "caustics/photon_pass.h"
#include "caustics/render_memory.h"
#include "programs/scene_run_options.h"

namespace {

// All that a process can address, and more than any 32-bit one has.
constexpr uint64_t kAddressSpace = uint64_t{SIZE_MAX} + 1;

std::string megabytes(uint64_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f MB", static_cast<double>(bytes) / 1e6);
    return text;
}

// Whether the process can have both blocks at once now: asked for and given
// back at once, untouched, they cost no memory, and an address space without
// room for them says so here.
bool can_have(uint64_t first, uint64_t second) {
    if (first > PTRDIFF_MAX || second > PTRDIFF_MAX) {
        return false;
    }
    void* a = std::malloc(static_cast<size_t>(first));
    void* b = a != nullptr ? std::malloc(static_cast<size_t>(second)) : nullptr;
    std::free(a);
    std::free(b);
    return b != nullptr;
}

// Whether the render fits as a whole: its peak within the address space, and
// its largest blocks ones the process can have.
bool fits(int width, int height, uint64_t photons, bool reference) {
    return render_peak_bytes(width, height, photons, reference) < kAddressSpace &&
           can_have(photon_pass_largest_block(photons),
                    render_largest_picture_block(width, height));
}

// What to change, of what can help: a smaller picture, if the smallest would
// fit; fewer photons a pass, if one would.
std::string what_to_give(int width, int height, uint64_t photons, bool reference) {
    const int least = static_cast<int>(kSizeRange.least);
    const bool smaller =
        (width > least || height > least) && fits(least, least, photons, reference);
    const bool fewer = photons > 1 && fits(width, height, 1, reference);
    if (smaller && fewer) {
        return "give a smaller --size, or fewer --photons and more --passes";
    }
    if (fewer) {
        return "give fewer --photons, and more --passes for as many in all";
    }
    if (smaller) {
        return "give a smaller --size";
    }
    return "give a smaller --size and fewer --photons, and more --passes";
}

}  // namespace

bool render_fits(int width, int height, uint64_t photons, bool reference, std::string* message) {
    const uint64_t photon_peak = photon_pass_peak_bytes(photons);
    const uint64_t photon_block = photon_pass_largest_block(photons);
    if (photon_peak >= kAddressSpace || !can_have(photon_block, 1)) {
        *message = "--photons " + std::to_string(photons) + ": a pass of that many photons needs " +
                   megabytes(photon_peak) + " of memory at its peak, in one block of " +
                   megabytes(photon_block) +
                   ", more than this 32-bit process can hold (give fewer --photons, and more "
                   "--passes for as many in all)";
        return false;
    }
    if (fits(width, height, photons, reference)) {
        return true;
    }
    const uint64_t peak = render_peak_bytes(width, height, photons, reference);
    *message = "--size " + std::to_string(width) + "x" + std::to_string(height) +
               (reference ? " with --reference" : "") + " and --photons " +
               std::to_string(photons) + ": the render needs " + megabytes(peak) +
               " of memory at its peak, " + megabytes(peak - photon_peak) +
               " of it for the picture and " + megabytes(photon_peak) +
               " for a pass's photons, more than this 32-bit process can hold (" +
               what_to_give(width, height, photons, reference) + ")";
    return false;
}
