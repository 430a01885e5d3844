// SPDX-License-Identifier: Apache-2.0
// Where each pure hue of the shader's ramp lands in two renders of one
// scene, from their stored photons: along the spectrum the glass casts, in
// metres.
#pragma once

#include <vector>

#include "caustics/stored_photon.h"
#include "glass/ramp_hues.h"

// A render's caustic photons by the ramp hue their colour is nearest
// (nearest_ramp_hue), summed pass by pass: the total of their weights, and of
// their positions times their weights. A photon's weight is its power's
// luminance: the lights are photometric, so that is its share of the light
// as the eye takes it in, whatever its colour.
struct HuePhotons {
    double weight[kRampHueCount] = {};
    Vec3 weighted_position[kRampHueCount] = {};
    // Over every hue: the weights times the positions' squared distances
    // from the origin, for the caustic's spread.
    double weighted_square = 0.0;
};

// Adds one pass's photons. Photons with no hue, or whose luminance is not
// above 0, are left out.
void add_hue_photons(const std::vector<StoredPhoton>& photons, HuePhotons* hues);

// The power-weighted centroid of a hue's photons; false when it has none.
bool hue_centroid(const HuePhotons& hues, int hue, Vec3* centroid);

// The line along which the spectrum runs: from red's landing to blue's, each
// the mean of the two renders' centroids (or the one render's that has the
// hue), measured from the middle of the two.
struct SpectrumAxis {
    bool found;  // false when either end has no photons, or both ends meet
    Vec3 origin;
    Vec3 direction;  // unit, red to blue
};

struct HueLanding {
    const char* hue;
    // Where the hue's centroid lies along the axis, in each render; NaN
    // where a render has none of its photons (light of one wavelength is
    // never magenta) or there is no axis.
    double library_m;
    double reference_m;
    double difference_m;  // library minus reference
};

struct HueLandings {
    SpectrumAxis axis;
    // The caustic is one spectrum, its hues along a line: red lands further
    // from blue than the caustic's own spread (the root mean square distance
    // of its light from its centre, in both renders). A ring or a scatter of
    // fire has its hues' centroids close together, and no such line.
    bool one_spectrum;
    HueLanding hues[kRampHueCount];
};

HueLandings compare_hue_landings(const HuePhotons& library, const HuePhotons& reference);
