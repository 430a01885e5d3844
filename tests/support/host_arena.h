// SPDX-License-Identifier: Apache-2.0
// Host memory for the sweeps of hostile input: a parameter block in the middle
// of an arena that also holds the connection words wherever an offset puts
// them, up to kReach bytes before the block or past it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "irisfan/params.h"

class HostArena {
  public:
    static constexpr size_t kReach = size_t{1} << 20;

    explicit HostArena(const irisfan_params& params);

    irisfan_params* block() const { return block_; }
    // The block's five slots, in order.
    float* slots() const { return &block_->ior_red; }

    // The connection word `offset` bytes past `slot`, a slot of the block.
    unsigned char* word_of(const float* slot, int32_t offset);
    void set_word(const float* slot, int32_t offset, uint32_t word);
    // Every slot's word at `offset` back to 0; a word may overlap the block
    // or another word, so only once a sweep at that offset is done.
    void clear_words(int32_t offset);

  private:
    std::vector<unsigned char> bytes_;
    irisfan_params* block_;
};
