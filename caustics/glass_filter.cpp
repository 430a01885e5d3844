// SPDX-License-Identifier: Apache-2.0
#include "caustics/glass_filter.h"

#include <algorithm>

#include "caustics/portable_exp.h"

// Tracks the share of light that glass lets through along one path, and the glasses the path is
// inside. After start_path resets both, each surface crossing tints the share, and travel dims it
// by the glass entered last.
void start_path(GlassFilter* filter) {
    filter->through = {1.0, 1.0, 1.0};
    filter->inside.clear();
}

bool is_inside(const GlassFilter& filter, uint32_t material) {
    return std::find(filter.inside.begin(), filter.inside.end(), material) != filter.inside.end();
}

void pass_through_surface(GlassFilter* filter, const std::vector<Material>& materials,
                          uint32_t material) {
    // Presence in the list decides between entering and leaving: with 2 then 5 entered, meeting 2
    // again leaves just 5.
    const auto in = std::find(filter->inside.begin(), filter->inside.end(), material);
    if (in == filter->inside.end()) {
        filter->inside.push_back(material);
    } else {
        filter->inside.erase(in);
    }
    filter->through = filter->through * materials[material].base_colour;
}

Rgb volume_transmittance(const Material& glass, double distance) {
    const Rgb& k = glass.attenuation;
    // Clear glass, the common case, lets all through, exactly.
    if (k.r == 0.0 && k.g == 0.0 && k.b == 0.0) {
        return {1.0, 1.0, 1.0};
    }
    // Falls off exponentially per channel: an attenuation of 0.5 over a distance of 2 gives
    // exp(-1), about 0.37.
    return {portable_exp(-k.r * distance), portable_exp(-k.g * distance),
            portable_exp(-k.b * distance)};
}

void travel(GlassFilter* filter, const std::vector<Material>& materials, double distance) {
    if (!filter->inside.empty()) {
        filter->through =
            filter->through * volume_transmittance(materials[filter->inside.back()], distance);
    }
}
