// SPDX-License-Identifier: Apache-2.0
// The loader's trust boundary: a glTF file's bytes parsed into tinygltf's
// model, reading only files inside the file's folder and refusing JSON nested
// deeper than any glTF file needs. Everything past it checks the model.
#pragma once

#include <string>
#include <vector>

#include "caustics/gltf_model.h"

// The whole of the file at path; refuses it if it cannot be read or is too
// large for the parser.
std::string read_gltf_file(const std::string& path);

// Parses a .gltf or .glb file's bytes; path names it, and its folder is where
// its buffers are found. Refuses (see gltf_refusal.h) what cannot be parsed
// or refers outside the folder. Adds to *files_read the path of each file its
// URIs made it read (buffers, images).
// Parses a .gltf or .glb file's asset and materials alone, for a reader that
// needs no more: its buffers, meshes and images are neither read nor checked,
// nor is a compression of its meshes that this build cannot decode.
void parse_gltf_materials(const std::string& bytes, tinygltf::Model* model);

void parse_gltf(const std::string& bytes, const std::string& path, tinygltf::Model* model,
                std::vector<std::string>* files_read);
