// SPDX-License-Identifier: Apache-2.0
#include "caustics/light_choice.h"

#include <algorithm>

// Keeps the lights of positive weight beside a running sum of those weights, so that one draw
// picks a light by binary search and the same index gives its chance.
LightChoice choose_among(const Scene& scene, const Sphere& glass, const Sphere& all) {
    LightChoice choice;
    double total = 0.0;
    for (const Light& light : scene.lights) {
        const Emitter emitter = light.emitter(glass, all);
        if (emitter.weight > 0.0) {
            choice.emitters.push_back(emitter);
            total += emitter.weight;
            choice.cumulative.push_back(total);
        }
    }
    return choice;
}

size_t choose_light(const LightChoice& choice, double u) {
    const double total = choice.cumulative.back();
    // Weights 1 and 3 give sums 1 and 4: u = 0.25 scales to 1, and the first sum above it is at
    // index 1. The min holds the index in range if rounding brings u * total up to the total.
    return std::min<size_t>(
        static_cast<size_t>(
            std::upper_bound(choice.cumulative.begin(), choice.cumulative.end(), u * total) -
            choice.cumulative.begin()),
        choice.emitters.size() - 1);
}

double light_chance(const LightChoice& choice, size_t k) {
    return choice.emitters[k].weight / choice.cumulative.back();
}
