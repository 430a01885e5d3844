// SPDX-License-Identifier: Apache-2.0
// Which light a photon comes from: each light that can send the glass a
// photon, chosen with a chance in proportion to the power it sends there.
#pragma once

#include <cstddef>
#include <vector>

#include "caustics/light.h"
#include "caustics/scene.h"

struct LightChoice {
    std::vector<Emitter> emitters;   // the lights that send the glass anything
    std::vector<double> cumulative;  // of their weights, the last one the total
};

// The scene's lights aimed at the glass's sphere from outside the scene's; no
// emitter when none sends it anything.
LightChoice choose_among(const Scene& scene, const Sphere& glass, const Sphere& all);

// The index of the emitter at draw u in [0, 1). `choice` has an emitter.
size_t choose_light(const LightChoice& choice, double u);
// The chance that emitter k is chosen.
double light_chance(const LightChoice& choice, size_t k);
