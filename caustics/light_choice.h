// SPDX-License-Identifier: Apache-2.0
// Which light a photon comes from: each light that can send the glass a
// photon, chosen with a chance in proportion to the power it sends there.
#pragma once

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

// The emitter at draw u in [0, 1), and the chance it had. `choice` has an
// emitter.
const Emitter& choose_light(const LightChoice& choice, double u, double* chance);
