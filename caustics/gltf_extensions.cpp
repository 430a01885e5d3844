// SPDX-License-Identifier: Apache-2.0
// The extensions read, written once.
#include "caustics/gltf_extensions.h"

#include <algorithm>
#include <string>
#include <vector>

#include "caustics/gltf_refusal.h"

namespace {

const std::vector<std::string> supported_extensions = {
    "KHR_lights_punctual", "KHR_materials_transmission", "KHR_materials_ior",
    "KHR_materials_dispersion"};

}  // namespace

void check_required_extensions(const tinygltf::Model& model) {
    for (const std::string& name : model.extensionsRequired)
        if (std::find(supported_extensions.begin(), supported_extensions.end(), name) ==
            supported_extensions.end())
            refuse("requires the extension " + name + ", which is not supported");
}
