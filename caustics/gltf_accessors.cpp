// SPDX-License-Identifier: Apache-2.0
// Accessors checked against their buffer views and buffers, and read.
#include "caustics/gltf_accessors.h"

#include <algorithm>
#include <cstring>

#include "caustics/gltf_refusal.h"

namespace {

size_t component_size(int component_type) {
    switch (component_type) {
        case TINYGLTF_COMPONENT_TYPE_BYTE:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return 1;
        case TINYGLTF_COMPONENT_TYPE_SHORT:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
            return 2;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
        case TINYGLTF_COMPONENT_TYPE_FLOAT:
            return 4;
        default:
            return 0;
    }
}

}  // namespace

Elements elements(const tinygltf::Model& model, int index, const std::string& what,
                  const AccessorForm& form) {
    std::string name = what + " (accessor " + std::to_string(index) + ")";
    if (index < 0 || static_cast<size_t>(index) >= model.accessors.size())
        refuse(what + " names accessor " + std::to_string(index) + ", which does not exist");
    const tinygltf::Accessor& accessor = model.accessors[index];
    if (accessor.sparse.isSparse)
        refuse(name + " is sparse, which is not supported");
    const std::vector<int>& allowed = accessor.normalized ? form.normalized : form.plain;
    if (accessor.type != form.type ||
        std::find(allowed.begin(), allowed.end(), accessor.componentType) == allowed.end())
        refuse(name + " has the wrong type or component type");
    if (accessor.bufferView < 0 ||
        static_cast<size_t>(accessor.bufferView) >= model.bufferViews.size())
        refuse(name + " has no buffer view, or names one that does not exist");
    const tinygltf::BufferView& view = model.bufferViews[accessor.bufferView];
    if (view.buffer < 0 || static_cast<size_t>(view.buffer) >= model.buffers.size())
        refuse(name + "'s buffer view names a buffer that does not exist");
    const std::vector<unsigned char>& buffer = model.buffers[view.buffer].data;
    if (view.byteOffset > buffer.size() || view.byteLength > buffer.size() - view.byteOffset)
        refuse(name + "'s buffer view runs past the end of buffer " + std::to_string(view.buffer) +
               " (" + std::to_string(buffer.size()) + " bytes)");

    size_t element_size =
        component_size(accessor.componentType) *
        static_cast<size_t>(tinygltf::GetNumComponentsInType(static_cast<uint32_t>(form.type)));
    size_t stride = view.byteStride ? view.byteStride : element_size;
    if (stride < element_size)
        refuse(name + "'s buffer view's stride is shorter than an element");
    // The last element's end, in 64 bits so that nothing wraps (an element
    // takes at least a byte, so the count is bounded first).
    bool fits = accessor.byteOffset <= view.byteLength && accessor.count <= view.byteLength;
    if (fits && accessor.count > 0)
        fits = static_cast<uint64_t>(accessor.byteOffset) +
                   static_cast<uint64_t>(accessor.count - 1) * stride + element_size <=
               view.byteLength;
    if (!fits)
        refuse(name + " runs past the end of its buffer view (" + std::to_string(view.byteLength) +
               " bytes)");
    Elements e;
    e.data = buffer.data() + view.byteOffset + accessor.byteOffset;
    e.count = accessor.count;
    e.stride = stride;
    e.component_type = accessor.componentType;
    e.normalized = accessor.normalized;
    return e;
}

namespace {

template <typename T>
T read_as(const unsigned char* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

}  // namespace

double component_at(const Elements& e, size_t i, int k) {
    const unsigned char* p =
        e.data + i * e.stride + static_cast<size_t>(k) * component_size(e.component_type);
    // A normalized integer over its type's largest value, the most negative
    // clamped to -1.
    auto number = [&](double c, double largest) {
        return e.normalized ? std::max(c / largest, -1.0) : c;
    };
    switch (e.component_type) {
        case TINYGLTF_COMPONENT_TYPE_BYTE:
            return number(read_as<int8_t>(p), 127.0);
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return number(read_as<uint8_t>(p), 255.0);
        case TINYGLTF_COMPONENT_TYPE_SHORT:
            return number(read_as<int16_t>(p), 32767.0);
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
            return number(read_as<uint16_t>(p), 65535.0);
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
            return read_as<uint32_t>(p);
        default:
            return read_as<float>(p);
    }
}

Vec3 vec3_at(const Elements& e, size_t i) {
    return {component_at(e, i, 0), component_at(e, i, 1), component_at(e, i, 2)};
}

uint32_t index_at(const Elements& e, size_t i) {
    const unsigned char* p = e.data + i * e.stride;
    switch (e.component_type) {
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return p[0];
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            uint16_t v;
            std::memcpy(&v, p, sizeof v);
            return v;
        }
        default: {
            uint32_t v;
            std::memcpy(&v, p, sizeof v);
            return v;
        }
    }
}
