// SPDX-License-Identifier: Apache-2.0
// A build without Debian's Draco decoder (Windows): a file that requires the
// extension is refused by name, and one that only uses it is read from its
// uncompressed fallback.
#include "caustics/gltf_draco.h"

const bool draco_decoder_built = false;

std::string without_compressed_indices(const std::string& json) {
    return json;
}

void decode_draco_primitives(tinygltf::Model*) {}
