// SPDX-License-Identifier: Apache-2.0
// The film: each pixel's radiance, summed from what its eye paths saw and
// from the caustic estimated at their points.
#pragma once

#include <vector>

#include "caustics/camera_pass.h"
#include "caustics/caustic_gather.h"

// Per pixel, row by row: the caustic's radiance, the mean of the passes so
// far, each point's weighted irradiance added to its pixel in the points'
// order.
std::vector<Rgb> caustic_radiance(const CameraView& view, const CausticEstimate& caustic);

// Adds the room's light at `room_light` to each pixel's radiance.
void add_room_light(const CameraView& view, double room_light, std::vector<Rgb>* radiance);

// Per pixel: the direct light's radiance and the caustic's, and the room's
// at `room_light`.
std::vector<Rgb> view_radiance(const CameraView& view, const CausticEstimate& caustic,
                               double room_light);
