// SPDX-License-Identifier: Apache-2.0
#include "caustics/scene_glass.h"
#include "standin/quoted.h"

// Sizes the four per-material vectors first, then walks the materials and fills the entries of the
// glass ones, so one index serves the scene and each vector. The first glass that cannot be made
// ends the walk, with the entries before it already filled in.
bool choose_scene_glass(const Scene& scene, const std::string& catalogue_name, double white,
                        SceneGlass* glass, std::string* error) {
    const size_t count = scene.materials.size();
    *glass = SceneGlass{std::vector<GlassChoice>(count), std::vector<irisfan_params>(count),
                        std::vector<Dispersion>(count), std::vector<double>(count, 1.0)};
    for (size_t m = 0; m < count; ++m) {
        const Material& material = scene.materials[m];
        // A diffuse material keeps the entries it was built with, its seen index 1.
        if (!material.glass) {
            continue;
        }
        GlassChoice& choice = glass->choices[m];
        std::string reason;
        bool chosen;
        if (catalogue_name.empty()) {
            chosen = choose_gltf_glass(material.ior, material.dispersion, white, &choice, &reason);
        } else {
            GlassRequest request;
            request.source = GlassRequest::catalogue;
            request.name = catalogue_name;
            request.white = white;
            chosen = static_cast<bool>(choose_glass(request, &choice, &reason));
        }
        if (!chosen) {
            *error = "the glass of material " + quoted_input(material.name) + ": " + reason;
            return false;
        }
        glass->params[m] = choice.params;
        glass->dispersions[m] = choice.dispersion;
        // The mean of the red and magenta indices: 1.50 and 1.54 give 1.52.
        glass->seen_index[m] = (static_cast<double>(choice.params.ior_red) +
                                static_cast<double>(choice.params.ior_magenta)) /
                               2.0;
    }
    return true;
}
