// SPDX-License-Identifier: Apache-2.0
// How much memory a render holds at its peak, so that a run can be checked
// before its long work and the README's figures follow from the records.
#pragma once

#include <cstdint>

// Visible points a pixel allowed for: one where the eye path through the
// pixel's middle meets a receiver straight away, more where glass splits it
// (the built-in scenes take 1.00 to 1.04).
constexpr double kPointsPerPixelAllowed = 1.5;

// The most memory a render of `width` x `height` pixels and `photons`
// photons a pass holds at once, in bytes, beyond the program and the scene:
// the camera's view (its film and visible points, twice the points while
// its rows are joined), each render's estimate at the points (two with
// `reference`), the picture's radiance, and a pass's photons and their map.
uint64_t render_peak_bytes(int width, int height, uint64_t photons, bool reference);
// The largest single block of the picture's part: the camera's visible
// points, joined in pixel order.
uint64_t render_largest_picture_block(int width, int height);
