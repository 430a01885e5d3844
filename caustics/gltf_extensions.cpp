// SPDX-License-Identifier: Apache-2.0
// The extensions read, written once.
#include "caustics/gltf_extensions.h"

#include <algorithm>

#include "caustics/gltf_draco.h"
#include "caustics/gltf_refusal.h"
#include "standin/quoted.h"

namespace {

const std::vector<std::string> supported_extensions = {
    "KHR_lights_punctual",      "KHR_materials_transmission", "KHR_materials_ior",
    "KHR_materials_dispersion", "KHR_mesh_quantization",      "EXT_mesh_gpu_instancing",
    "KHR_materials_volume",     "KHR_texture_transform"};

// Compressed forms, and whether this build decodes each: the meshopt decoder
// comes only as a shared library, which the programs do not load.
bool decoded_here(const std::string& name) {
    return name == "KHR_draco_mesh_compression" && draco_decoder_built;
}
const std::vector<std::string> compressed_forms = {"EXT_meshopt_compression",
                                                   "KHR_draco_mesh_compression"};

bool among(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

bool compresses_meshes(const std::string& name) {
    return among(compressed_forms, name);
}

void check_required_extensions(const std::vector<std::string>& required) {
    for (const std::string& name : required) {
        if (decoded_here(name))
            continue;
        if (among(compressed_forms, name))
            refuse("requires the extension " + one_line(name) +
                   ", a compressed form this build cannot decode");
        if (!among(supported_extensions, name))
            refuse("requires the extension " + one_line(name) + ", which is not supported");
    }
}
