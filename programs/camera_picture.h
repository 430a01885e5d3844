// SPDX-License-Identifier: Apache-2.0
// The picture's shape from the camera's: its size when none is given, and
// whether a given size has another shape.
#pragma once

#include "caustics/scene.h"

// Width over height as the camera gives it (its aspectRatio, or xmag over
// ymag); 0 when it gives none.
double camera_aspect(const Camera& camera);

// With no --size: the camera's shape, 960 wide unless the height would pass
// 4096; the default size for a camera of no shape.
void picture_size_for(const Camera& camera, int* width, int* height);

// Whether a picture of width x height has a shape other than the camera's,
// by more than the rounding to whole pixels.
bool shape_differs(const Camera& camera, int width, int height);
