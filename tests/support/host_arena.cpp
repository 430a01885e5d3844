// SPDX-License-Identifier: Apache-2.0
#include "tests/support/host_arena.h"

#include <cstring>

// The block's own bytes and the words past its last slot fit past kReach.
HostArena::HostArena(const irisfan_params& params)
    : bytes_(2 * kReach + 64), block_(reinterpret_cast<irisfan_params*>(bytes_.data() + kReach)) {
    *block_ = params;
}

unsigned char* HostArena::word_of(const float* slot, int32_t offset) {
    return bytes_.data() + (reinterpret_cast<const unsigned char*>(slot) - bytes_.data()) + offset;
}

void HostArena::set_word(const float* slot, int32_t offset, uint32_t word) {
    std::memcpy(word_of(slot, offset), &word, sizeof word);
}

void HostArena::clear_words(int32_t offset) {
    for (int i = 0; i < 5; ++i) {
        set_word(&slots()[i], offset, 0);
    }
}
