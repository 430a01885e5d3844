// SPDX-License-Identifier: Apache-2.0
// Accessors: where a primitive's numbers lie in its buffers, every byte of
// them checked before any is read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "caustics/gltf_model.h"
#include "caustics/vec3.h"

// An accessor's elements, every byte of them checked to lie in its buffer.
struct Elements {
    const unsigned char* data = nullptr;
    size_t count = 0;
    size_t stride = 0;
    int component_type = 0;
};

// Accessor index of the given type (TINYGLTF_TYPE_*) and one of the component
// types; what names it in messages. Refuses any other.
Elements elements(const tinygltf::Model& model, int index, const std::string& what, int type,
                  const std::vector<int>& component_types);

// Element i of a float VEC3 accessor.
Vec3 vec3_at(const Elements& e, size_t i);
// Element i of an unsigned scalar accessor.
uint32_t index_at(const Elements& e, size_t i);
