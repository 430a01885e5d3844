// SPDX-License-Identifier: Apache-2.0
// KHR_draco_mesh_compression: a primitive's Draco-compressed positions,
// normals and triangles decoded into plain accessors of the model's own.
// Debian's decoder is built for Linux only; the Windows build has none.
#pragma once

#include <string>

#include "caustics/gltf_model.h"

// Whether this build decodes the extension.
extern const bool draco_decoder_built;

// The JSON of a file that uses the extension, made readable by the parser: a
// compressed primitive's indices accessor has no buffer view, which the
// parser refuses; the decoder gives the triangles, so the primitive's
// "indices" is dropped. Other JSON is returned as it is.
std::string without_compressed_indices(const std::string& json);

// Decodes each compressed primitive and points its POSITION, NORMAL and
// indices at accessors over the decoded numbers. Refuses a stream that does
// not decode, or names what does not exist.
void decode_draco_primitives(tinygltf::Model* model);
