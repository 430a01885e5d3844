// SPDX-License-Identifier: Apache-2.0
// A built-in scene written as glTF 2.0: NAME.gltf and its buffer NAME.bin.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "scenes/scene_description.h"

struct GltfFiles {
    std::string json;          // NAME.gltf
    std::vector<uint8_t> bin;  // NAME.bin
};

// The same description always gives the same bytes.
GltfFiles gltf_files(const SceneDescription& scene);

// Writes both files into folder; false with *error on failure.
bool write_gltf_files(const SceneDescription& scene, const std::string& folder, std::string* error);
