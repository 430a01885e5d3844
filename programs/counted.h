// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstdint>
#include <string>

// "1 photon", "2 photons": a count and its noun, singular for one.
std::string counted(uint64_t count, const char* noun);
