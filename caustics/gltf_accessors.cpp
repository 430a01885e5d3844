// SPDX-License-Identifier: Apache-2.0
// Accessors checked against their buffer views and buffers, and read.
#include "caustics/gltf_accessors.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>

#include "caustics/gltf_refusal.h"

namespace {

// Turns accessor indices of a parsed model into checked pointers, and those into numbers.
// elements() finds the accessor, tests its form and takes one of two ways: dense_elements points
// straight into the model's buffer, while sparse_elements builds a filled copy that the result
// keeps alive. component_at, vec3_at and index_at then read through an Elements with no bounds
// check of their own, so they rest on the ranges proved earlier and on the caller keeping i below
// count. An unknown component type counts as 0 bytes here.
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

// The bytes of a buffer view from `offset` on, at least `size` of them;
// refuses a view or a range that lies outside its buffer.
const unsigned char* view_bytes(const tinygltf::Model& model, int index, uint64_t offset,
                                uint64_t size, const std::string& name) {
    // A negative index is caught before the cast, and both tests come before the subscript.
    if (index < 0 || static_cast<size_t>(index) >= model.bufferViews.size())
        refuse(name + " names a buffer view that does not exist");
    const tinygltf::BufferView& view = model.bufferViews[index];
    if (view.buffer < 0 || static_cast<size_t>(view.buffer) >= model.buffers.size())
        refuse(name + "'s buffer view names a buffer that does not exist");
    const std::vector<unsigned char>& buffer = model.buffers[view.buffer].data;
    // Each difference is taken only after the test that keeps it from going below zero, and no two
    // of the file's numbers are added, so nothing here wraps. In a view of 100 bytes with an
    // offset of 96, a size of 4 fits and a size of 5 is refused.
    if (view.byteOffset > buffer.size() || view.byteLength > buffer.size() - view.byteOffset ||
        offset > view.byteLength || size > view.byteLength - offset)
        refuse(name + " runs past the end of its buffer view (" + std::to_string(view.byteLength) +
               " bytes)");
    return buffer.data() + view.byteOffset + offset;
}

// A plain accessor's elements, checked to lie in its buffer view.
Elements dense_elements(const tinygltf::Model& model, const tinygltf::Accessor& accessor,
                        const std::string& name, size_t element_size) {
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

    // A byteStride of 0 means packed elements, so they then lie element_size apart.
    size_t stride = view.byteStride ? view.byteStride : element_size;
    if (stride < element_size)
        refuse(name + "'s buffer view's stride is shorter than an element");
    // The last element's end, in 64 bits so that nothing wraps (an element
    // takes at least a byte, so the count is bounded first).
    bool fits = accessor.byteOffset <= view.byteLength && accessor.count <= view.byteLength;
    // The last element needs only its own bytes, not a whole stride: three elements of 12 bytes,
    // 16 apart, end at 2 * 16 + 12 = 44 past byteOffset, so 44 bytes are enough. With a count of
    // 0, count - 1 would wrap, so an empty accessor is judged by its offset alone.
    if (fits && accessor.count > 0)
        fits = static_cast<uint64_t>(accessor.byteOffset) +
                   static_cast<uint64_t>(accessor.count - 1) * stride + element_size <=
               view.byteLength;
    if (!fits)
        refuse(name + " runs past the end of its buffer view (" + std::to_string(view.byteLength) +
               " bytes)");
    Elements e;
    // Points into the model's own buffer and leaves `made` empty, so it holds only while that
    // buffer's bytes stay where they are.
    e.data = buffer.data() + view.byteOffset + accessor.byteOffset;
    e.count = accessor.count;
    e.stride = stride;
    e.component_type = accessor.componentType;
    e.normalized = accessor.normalized;
    return e;
}

// A sparse accessor's elements, each element_size bytes, made whole.
std::vector<unsigned char> sparse_elements(const tinygltf::Model& model,
                                           const tinygltf::Accessor& accessor, const Elements& base,
                                           size_t element_size, const std::string& name) {
    const uint64_t bytes = static_cast<uint64_t>(accessor.count) * element_size;
    // A file of a few bytes may ask for billions of zeros.
    if (bytes > std::numeric_limits<size_t>::max() / 4)
        refuse(name + " is sparse over " + std::to_string(accessor.count) +
               " elements, more than this machine can hold");
    std::vector<unsigned char> whole(static_cast<size_t>(bytes), 0);
    // The copy is packed: element i moves from i * base.stride to i * element_size. With no base
    // data the loop does not run and the zeros stand.
    for (size_t i = 0; base.data != nullptr && i < accessor.count; ++i)
        std::memcpy(whole.data() + i * element_size, base.data + i * base.stride, element_size);
    const auto& sparse = accessor.sparse;
    // This is 0 for an unknown type, which the type test below refuses before the size is used.
    const size_t index_size = component_size(sparse.indices.componentType);
    // The lower bound is tested before the cast, so that a negative count cannot turn into a huge
    // one.
    if (sparse.count < 1 || static_cast<size_t>(sparse.count) > accessor.count)
        refuse(name + "'s sparse count " + std::to_string(sparse.count) +
               " is not from 1 to its count");
    if (sparse.indices.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
        sparse.indices.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
        sparse.indices.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)
        refuse(name + "'s sparse indices are not unsigned bytes, shorts or ints");
    const size_t count = static_cast<size_t>(sparse.count);
    // Only the fields index_at reads are filled in: data, stride and component type.
    Elements indices;
    indices.data = view_bytes(
        model, sparse.indices.bufferView, static_cast<uint64_t>(sparse.indices.byteOffset),
        static_cast<uint64_t>(count) * index_size, name + "'s sparse indices");
    indices.stride = index_size;
    indices.component_type = sparse.indices.componentType;
    const unsigned char* values =
        view_bytes(model, sparse.values.bufferView, static_cast<uint64_t>(sparse.values.byteOffset),
                   static_cast<uint64_t>(count) * element_size, name + "'s sparse values");
    for (size_t k = 0; k < count; ++k) {
        // Comparing each index with the one before proves the whole run increasing and free of
        // duplicates: 2, 5, 5 is refused at the third. The range test also keeps the copy below
        // inside `whole`.
        const uint32_t at = index_at(indices, k);
        if (at >= accessor.count || (k > 0 && at <= index_at(indices, k - 1)))
            refuse(name + "'s sparse index " + std::to_string(at) +
                   " is out of range or out of order: they must increase, below its count");
        std::memcpy(whole.data() + static_cast<size_t>(at) * element_size,
                    values + k * element_size, element_size);
    }
    return whole;
}

}  // namespace

Elements elements(const tinygltf::Model& model, int index, const std::string& what,
                  const AccessorForm& form) {
    std::string name = what + " (accessor " + std::to_string(index) + ")";
    if (index < 0 || static_cast<size_t>(index) >= model.accessors.size())
        refuse(what + " names accessor " + std::to_string(index) + ", which does not exist");
    const tinygltf::Accessor& accessor = model.accessors[index];
    // The flag chooses the list, so a component type may be allowed as a plain number and refused
    // as a normalized one, or the other way round.
    const std::vector<int>& allowed = accessor.normalized ? form.normalized : form.plain;
    if (accessor.type != form.type ||
        std::find(allowed.begin(), allowed.end(), accessor.componentType) == allowed.end())
        refuse(name + " has the wrong type or component type");
    // A VEC3 of floats gives 4 * 3 = 12 bytes, a scalar of unsigned shorts 2 * 1 = 2.
    size_t element_size =
        component_size(accessor.componentType) *
        static_cast<size_t>(tinygltf::GetNumComponentsInType(static_cast<uint32_t>(form.type)));
    if (accessor.sparse.isSparse) {
        // Without a buffer view, the elements are zeros but for the sparse ones.
        Elements base;
        // A view that is named is checked like a plain accessor's; with none, base.data stays
        // null, which sparse_elements takes to mean zeros.
        if (accessor.bufferView >= 0)
            base = dense_elements(model, accessor, name, element_size);
        auto whole = std::make_shared<const std::vector<unsigned char>>(
            sparse_elements(model, accessor, base, element_size, name));
        Elements e;
        e.data = whole->data();
        // Shares ownership of the bytes, so data stays good in every copy of this Elements after
        // the local pointer is gone.
        e.made = whole;
        e.count = accessor.count;
        e.stride = element_size;
        e.component_type = accessor.componentType;
        e.normalized = accessor.normalized;
        return e;
    }
    return dense_elements(model, accessor, name, element_size);
}

namespace {

template <typename T>
T read_as(const unsigned char* p) {
    // Copied byte by byte because p need not be aligned for T, and reading through a cast pointer
    // would then be undefined.
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

}  // namespace

double component_at(const Elements& e, size_t i, int k) {
    // The stride steps between elements and the component size within one: for floats 16 bytes
    // apart, component 1 of element 2 is at 2 * 16 + 4 = 36.
    const unsigned char* p =
        e.data + i * e.stride + static_cast<size_t>(k) * component_size(e.component_type);
    // A normalized integer over its type's largest value, the most negative
    // clamped to -1.
    auto number = [&](double c, double largest) {
        // For a signed byte, -127 gives -1 exactly and -128 gives about -1.008, which the clamp
        // brings back to -1. Unsigned values never reach the clamp.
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
            // Taken as it stands, whatever `normalized` says; a double holds every 32-bit integer
            // exactly.
            return read_as<uint32_t>(p);
        default:
            return read_as<float>(p);
    }
}

// The accessor must have been asked for as a VEC3, since components 1 and 2 are read without
// looking at its type.
Vec3 vec3_at(const Elements& e, size_t i) {
    return {component_at(e, i, 0), component_at(e, i, 1), component_at(e, i, 2)};
}

// Any component type but unsigned byte and short is read as four bytes, so the caller must have
// limited the types first, as sparse_elements does for its indices.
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
