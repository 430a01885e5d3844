// SPDX-License-Identifier: Apache-2.0
// Whether a scene program's run fits in its process, checked before any
// work, so that a run that cannot be done is told at once, not after its
// long part.
#pragma once

#include <cstdint>
#include <string>

// Whether a pass of `photons` photons fits in this process's address space:
// its peak within what a 32-bit process can address, and its largest block
// one that the process can have now. When not, returns false with a message
// that names the option to change.
bool photons_fit(uint64_t photons, std::string* message);
