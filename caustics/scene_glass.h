// SPDX-License-Identifier: Apache-2.0
// What each glass material of a scene becomes: the shader's five parameters
// for the photon pass, the glass's own index at every wavelength for the
// spectral reference, and the index the camera sees it at.
#pragma once

#include <string>
#include <vector>

#include "caustics/scene.h"
#include "glass/glass_params.h"

// Each vector holds one entry per material, indexed as Scene::materials;
// a diffuse material's entries are left empty and never read.
struct SceneGlass {
    std::vector<GlassChoice> choices;
    std::vector<irisfan_params> params;
    std::vector<Dispersion> dispersions;
    // The mid index of the shader's two, at which eye rays see the glass.
    std::vector<double> seen_index;
};

// Gives every glass material the catalogue glass `catalogue_name`, or with an
// empty name its own glTF index and dispersion, balanced to white K. On a
// glass that cannot be made returns false with a message that names it.
bool choose_scene_glass(const Scene& scene, const std::string& catalogue_name, double white,
                        SceneGlass* glass, std::string* error);
