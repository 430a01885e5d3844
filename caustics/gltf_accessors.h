// SPDX-License-Identifier: Apache-2.0
// Accessors: where a primitive's numbers lie in its buffers, every byte of
// them checked before any is read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "caustics/gltf_model.h"
#include "caustics/vec3.h"

// An accessor's elements, every byte of them checked to lie in its buffer.
struct Elements {
    const unsigned char* data = nullptr;
    // A sparse accessor's elements, made whole here: what data points into.
    std::shared_ptr<const std::vector<unsigned char>> made;
    size_t count = 0;
    size_t stride = 0;
    int component_type = 0;
    bool normalized = false;
};

// What an attribute may be: its type (TINYGLTF_TYPE_*) and the component types
// it may have as plain numbers and as normalized ones (KHR_mesh_quantization
// widens both).
struct AccessorForm {
    int type;
    std::vector<int> plain;
    std::vector<int> normalized;
};

// Accessor index in the given form; what names it in messages. Refuses any
// other form, and any accessor that does not lie in its buffer. A sparse
// accessor is made whole: its buffer view's elements (or zeros, without
// one) with its sparse values in their places.
Elements elements(const tinygltf::Model& model, int index, const std::string& what,
                  const AccessorForm& form);

// Component k of element i, as a number: a normalized integer mapped to
// -1..1 or 0..1 as glTF maps it.
double component_at(const Elements& e, size_t i, int k);
// Element i of a VEC3 accessor.
Vec3 vec3_at(const Elements& e, size_t i);
// Element i of an unsigned scalar accessor.
uint32_t index_at(const Elements& e, size_t i);
