// SPDX-License-Identifier: Apache-2.0
// Materials: the glTF material and its extensions as the host's record.
#pragma once

#include <cstddef>

#include "caustics/gltf_model.h"
#include "caustics/scene.h"

// Material index of the file, checked.
Material material_from(const tinygltf::Material& m, size_t index);
