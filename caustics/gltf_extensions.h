// SPDX-License-Identifier: Apache-2.0
// The glTF extensions the loader reads, and the refusal of a file that
// requires any other.
#pragma once

#include "caustics/gltf_model.h"

// Refuses a file whose extensionsRequired names an extension not read here.
void check_required_extensions(const tinygltf::Model& model);
