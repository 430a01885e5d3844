// SPDX-License-Identifier: Apache-2.0
// Textures: a receiver's baseColorTexture, its image decoded (PNG or JPEG),
// its sampler and KHR_texture_transform, and the primitives' texture
// coordinates it reads.
#pragma once

#include <cstddef>

#include "caustics/gltf_meshes.h"
#include "caustics/gltf_model.h"
#include "caustics/scene.h"

// Each receiver material's base colour texture into scene->textures and the
// material's base_texture. The image bytes are the ones the parser kept.
void read_base_textures(const tinygltf::Model& model, Scene* scene);

// The TEXCOORD_n set that the primitive's material reads, when it has a
// texture, into d.
void read_texcoords(const tinygltf::Model& model, int mesh_index, size_t primitive_index,
                    const Material& material, PrimitiveData* d);
