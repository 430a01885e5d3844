// SPDX-License-Identifier: Apache-2.0
// What coloured glass lets through of a photon's light on its way: its
// surface's tint (baseColorFactor) each time the photon passes through one,
// and inside it, over the distance travelled, the volume's attenuation by
// Beer-Lambert (KHR_materials_volume).
//
// The host keeps this apart from the energy it hands the shader, and puts it
// on the photon only where it lands. The shader splits a photon only while
// its energy is white and reads a coloured one's hue for its index, so glass
// that tinted the energy on entry would stop the split, and a tint between
// two glasses would change the hue the second one reads. Products commute:
// the landed light is the same either way.
#pragma once

#include <cstdint>
#include <vector>

#include "caustics/scene.h"
#include "glass/rgb.h"

struct GlassFilter {
    Rgb through{1.0, 1.0, 1.0};  // the share of each channel let through so far
    // The glasses the photon is inside, the innermost last: it enters a glass
    // by passing its surface an even number of times, and leaves it by an odd
    // one.
    std::vector<uint32_t> inside;
};

// Starts a photon's path: nothing let through yet, inside no glass. The
// filter is kept from photon to photon, so that its list is not made anew
// on the photon path.
void start_path(GlassFilter* filter);

// Whether the photon is inside `material` as it meets that glass's surface,
// and so leaves it if it passes through.
bool is_inside(const GlassFilter& filter, uint32_t material);

// The photon passed through a surface of glass `material`: in or out of it,
// tinted by its base colour.
void pass_through_surface(GlassFilter* filter, const std::vector<Material>& materials,
                          uint32_t material);

// What of each channel the glass's volume lets through over `distance`
// inside it.
Rgb volume_transmittance(const Material& glass, double distance);

// The photon travelled `distance` to the next surface, inside the innermost
// glass it is in, if any.
void travel(GlassFilter* filter, const std::vector<Material>& materials, double distance);
