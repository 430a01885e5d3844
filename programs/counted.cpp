// SPDX-License-Identifier: Apache-2.0
#include "programs/counted.h"

// Appends a plain "s" to the noun for every count but 1, zero included.
std::string counted(uint64_t count, const char* noun) {
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}
