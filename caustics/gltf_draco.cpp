// SPDX-License-Identifier: Apache-2.0
// Draco decoding through Debian's libdraco, every index the extension names
// checked before use.
#include "caustics/gltf_draco.h"

#include <cstring>
#include <memory>
#include <vector>

#include <draco/compression/decode.h>
#include <nlohmann/json.hpp>

#include "caustics/gltf_refusal.h"

// Replaces Draco-compressed primitives by plain ones, so that code reading accessors need not know
// of the compression. without_compressed_indices works on the JSON text, before it is parsed into
// a model; decode_draco_primitives works on the parsed model, whose buffers must already be
// loaded. For each compressed primitive, decode checks the named view, decodes its stream, and
// appends positions, normals if there are any, and corner indices as new buffers, to which it
// points the primitive.
const bool draco_decoder_built = true;

namespace {

constexpr const char* extension = "KHR_draco_mesh_compression";

// The draco attribute the extension's attributes map names for key, or null.
const draco::PointAttribute* draco_attribute(const tinygltf::Value& attributes, const char* key,
                                             const draco::Mesh& mesh, const std::string& owner) {
    // Null means only that the map lacks the key; an id that leads to nothing usable is refused
    // below. The caller can thus take null as "not given".
    if (!attributes.Has(key))
        return nullptr;
    const tinygltf::Value& id = attributes.Get(key);
    // The sign is tested before the cast, which would turn -1 into 4294967295.
    const draco::PointAttribute* a =
        id.IsInt() && id.Get<int>() >= 0
            ? mesh.GetAttributeByUniqueId(static_cast<uint32_t>(id.Get<int>()))
            : nullptr;
    if (a == nullptr || a->num_components() != 3)
        refuse(owner + "'s " + extension + " " + key +
               " names no three-component attribute of its stream");
    return a;
}

// Appends bytes as a buffer of the model's with one view and one accessor
// over all of them; returns the accessor's index.
int add_accessor(tinygltf::Model* model, std::vector<unsigned char> bytes, int component_type,
                 int type, size_t count) {
    tinygltf::Buffer buffer;
    buffer.data = std::move(bytes);
    tinygltf::BufferView view;
    // The size before the push is the index the new buffer will have: with 2 buffers there, it is
    // 2. The view's index is found the same way below.
    view.buffer = static_cast<int>(model->buffers.size());
    // Read before the buffer is moved away. The view's offset and stride keep their default of 0,
    // which dense_elements reads as packed elements from the start.
    view.byteLength = buffer.data.size();
    model->buffers.push_back(std::move(buffer));
    tinygltf::Accessor accessor;
    accessor.bufferView = static_cast<int>(model->bufferViews.size());
    model->bufferViews.push_back(view);
    accessor.componentType = component_type;
    accessor.type = type;
    accessor.count = count;
    model->accessors.push_back(accessor);
    return static_cast<int>(model->accessors.size() - 1);
}

// A vertex attribute's values at every point, as floats.
int add_vec3s(tinygltf::Model* model, const draco::Mesh& mesh, const draco::PointAttribute& a,
              const std::string& what) {
    std::vector<unsigned char> bytes(static_cast<size_t>(mesh.num_points()) * 3 * sizeof(float));
    // Walks points, not stored values: several points may share one value, and mapped_index finds
    // it. Writing one entry per point keeps the order that the faces' corners refer to, and gives
    // positions and normals the same count.
    for (draco::PointIndex p(0); p < mesh.num_points(); ++p) {
        float v[3];
        if (!a.ConvertValue<float, 3>(a.mapped_index(p), v))
            refuse(what + " has values that are not numbers");
        std::memcpy(bytes.data() + p.value() * sizeof v, v, sizeof v);
    }
    return add_accessor(model, std::move(bytes), TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3,
                        mesh.num_points());
}

void decode(tinygltf::Model* model, tinygltf::Primitive* primitive, const tinygltf::Value& ext,
            const std::string& owner) {
    const tinygltf::Value& view_index = ext.Get("bufferView");
    const tinygltf::Value& attributes = ext.Get("attributes");
    // Type and range are settled before the index is used on the model's views.
    if (!view_index.IsInt() || view_index.Get<int>() < 0 ||
        static_cast<size_t>(view_index.Get<int>()) >= model->bufferViews.size() ||
        !attributes.IsObject())
        refuse(owner + "'s " + extension + " names no buffer view or no attributes");
    const tinygltf::BufferView& view = model->bufferViews[view_index.Get<int>()];
    if (view.buffer < 0 || static_cast<size_t>(view.buffer) >= model->buffers.size())
        refuse(owner + "'s " + extension + " buffer view names a buffer that does not exist");
    const std::vector<unsigned char>& buffer = model->buffers[view.buffer].data;
    // The offset is compared first, so that the subtraction cannot wrap.
    if (view.byteOffset > buffer.size() || view.byteLength > buffer.size() - view.byteOffset)
        refuse(owner + "'s " + extension + " buffer view runs past the end of its buffer");

    draco::DecoderBuffer stream;
    // The stream reads the model's bytes in place, so nothing may be added to the model's buffers
    // until decoding is done.
    stream.Init(reinterpret_cast<const char*>(buffer.data() + view.byteOffset), view.byteLength);
    draco::Decoder decoder;
    auto decoded = decoder.DecodeMeshFromBuffer(&stream);
    if (!decoded.ok() || decoded.value() == nullptr)
        refuse(owner + "'s " + extension +
               " stream does not decode: " + decoded.status().error_msg_string());
    // Owned by `decoded`, which must outlive every use of the mesh and its attributes.
    const draco::Mesh& mesh = *decoded.value();

    const draco::PointAttribute* position = draco_attribute(attributes, "POSITION", mesh, owner);
    if (position == nullptr)
        refuse(owner + "'s " + extension + " has no POSITION");
    const draco::PointAttribute* normal = draco_attribute(attributes, "NORMAL", mesh, owner);

    // Three 32-bit corners to a face: corner 1 of face 2 goes to byte (3 * 2 + 1) * 4 = 28.
    std::vector<unsigned char> corners(static_cast<size_t>(mesh.num_faces()) * 3 *
                                       sizeof(uint32_t));
    for (draco::FaceIndex f(0); f < mesh.num_faces(); ++f)
        for (int k = 0; k < 3; ++k) {
            uint32_t v = mesh.face(f)[k].value();
            std::memcpy(corners.data() + (3 * f.value() + k) * sizeof v, &v, sizeof v);
        }
    // From here on the model's arrays grow and may move, so `view` and `buffer` above must not be
    // used any more. The mesh holds its own data and is not touched by this.
    primitive->attributes["POSITION"] = add_vec3s(model, mesh, *position, owner + " POSITION");
    // When the stream has no normals, an accessor the file named for them is dropped, as it need
    // not match the order of the decoded points.
    if (normal != nullptr)
        primitive->attributes["NORMAL"] = add_vec3s(model, mesh, *normal, owner + " NORMAL");
    else
        primitive->attributes.erase("NORMAL");
    primitive->indices =
        add_accessor(model, std::move(corners), TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT,
                     TINYGLTF_TYPE_SCALAR, static_cast<size_t>(mesh.num_faces()) * 3);
}

}  // namespace

// Drops the "indices" of each primitive that carries the extension; decode later sets them from
// the stream. Text that does not parse, or has no array of meshes, comes back unchanged, because
// parsing without exceptions gives a value that is not an object. Otherwise the JSON is written
// anew, so its spacing is not kept.
std::string without_compressed_indices(const std::string& json) {
    nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (!doc.is_object() || !doc.contains("meshes") || !doc["meshes"].is_array())
        return json;
    for (nlohmann::json& mesh : doc["meshes"]) {
        if (!mesh.is_object() || !mesh.contains("primitives") || !mesh["primitives"].is_array())
            continue;
        for (nlohmann::json& primitive : mesh["primitives"])
            if (primitive.is_object() && primitive.contains("extensions") &&
                primitive["extensions"].is_object() && primitive["extensions"].contains(extension))
                primitive.erase("indices");
    }
    return doc.dump();
}

// Run it once, before any accessor of these primitives is read. The extension stays on the
// primitive, so a second run would decode it again and append its buffers again. The primitive
// reference stays good throughout, since decode adds to buffers, views and accessors but not to
// meshes.
void decode_draco_primitives(tinygltf::Model* model) {
    for (size_t m = 0; m < model->meshes.size(); ++m)
        for (size_t p = 0; p < model->meshes[m].primitives.size(); ++p) {
            tinygltf::Primitive& primitive = model->meshes[m].primitives[p];
            auto it = primitive.extensions.find(extension);
            if (it != primitive.extensions.end())
                decode(model, &primitive, it->second,
                       "mesh " + std::to_string(m) + " primitive " + std::to_string(p));
        }
}
