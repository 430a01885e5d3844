// SPDX-License-Identifier: Apache-2.0
// Whether a scene program's run fits in its process, checked before any
// work, so that a run that cannot be done is told at once, not after its
// long part.
#pragma once

#include <cstdint>
#include <string>

// Whether a render of `width` x `height` pixels and `photons` photons a pass
// (`reference`: the second, spectral render too) fits in this process: its
// peak within what a 32-bit process can address, and its largest blocks, a
// pass's photons and the camera's points, ones the process can have now.
// When not, returns false with a message that names the options to change.
bool render_fits(int width, int height, uint64_t photons, bool reference, std::string* message);
