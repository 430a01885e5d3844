// SPDX-License-Identifier: Apache-2.0
#include "caustics/gltf_textures.h"

#include <stb_image.h>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "caustics/gltf_refusal.h"
#include "caustics/portable_trig.h"
#include "standin/quoted.h"

namespace {

// The most texels a texture may have: three bytes each, in a 32-bit process
// that needs its room for the photons.
constexpr long long kMostTexels = 1LL << 24;

// Refusing never returns, so the switch needs no value after it. The owner passed in is the
// sampler's name, since a bad mode is the sampler's fault whichever material uses it.
TextureWrap wrap_of(int mode, const std::string& owner) {
    switch (mode) {
        case TINYGLTF_TEXTURE_WRAP_REPEAT:
            return TextureWrap::repeat;
        case TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE:
            return TextureWrap::clamp_to_edge;
        case TINYGLTF_TEXTURE_WRAP_MIRRORED_REPEAT:
            return TextureWrap::mirrored_repeat;
        default:
            refuse(owner + " has a wrap mode " + std::to_string(mode) +
                   " that is not REPEAT, CLAMP_TO_EDGE or MIRRORED_REPEAT");
    }
}

// What messages call image i: its index and its URI, else its name.
std::string image_name(const tinygltf::Model& model, int i) {
    // The index is used unchecked, so callers must have checked it against model.images first, as
    // decoded_texture does.
    const tinygltf::Image& image = model.images[static_cast<size_t>(i)];
    // A data: URI holds the encoded image itself, so putting it in a message would flood it; such
    // an image is called by its name instead. Searching backwards from position 0 matches the
    // prefix only at the very start.
    const std::string& said =
        !image.uri.empty() && image.uri.rfind("data:", 0) != 0 ? image.uri : image.name;
    return "image " + std::to_string(i) + (said.empty() ? "" : " (" + quoted_input(said) + ")");
}

// An image's encoded bytes: those of its URI, as the parser kept them, or
// those of its buffer view, checked to lie in its buffer.
std::vector<unsigned char> image_bytes(const tinygltf::Model& model, const tinygltf::Image& image,
                                       const std::string& what) {
    // A negative index is how the parser marks an image without a buffer view.
    if (image.bufferView < 0)
        return image.image;
    if (static_cast<size_t>(image.bufferView) >= model.bufferViews.size())
        refuse(what + " names buffer view " + std::to_string(image.bufferView) +
               ", which does not exist");
    const tinygltf::BufferView& view = model.bufferViews[static_cast<size_t>(image.bufferView)];
    if (view.buffer < 0 || static_cast<size_t>(view.buffer) >= model.buffers.size())
        refuse(what + "'s buffer view names a buffer that does not exist");
    const std::vector<unsigned char>& data = model.buffers[static_cast<size_t>(view.buffer)].data;
    // The offset is tested first so that the subtraction cannot wrap below zero, and the two
    // unsigned fields are never added, since their sum could wrap and pass. With 100 bytes of
    // data, offset 90 and length 20, 20 exceeds the 10 left and the file is refused.
    if (view.byteOffset > data.size() || view.byteLength > data.size() - view.byteOffset)
        refuse(what + "'s buffer view " + std::to_string(image.bufferView) +
               " does not lie in its buffer");
    // stb_image takes the length as an int, which decoded_texture casts to.
    if (view.byteLength > static_cast<size_t>(std::numeric_limits<int>::max()))
        refuse(what + " is too large to decode");
    const auto begin = data.begin() + static_cast<std::ptrdiff_t>(view.byteOffset);
    return std::vector<unsigned char>(begin, begin + static_cast<std::ptrdiff_t>(view.byteLength));
}

// Whether every chunk of a PNG, up to its end chunk, lies within its bytes
// (true for what is not PNG). The decoder reserves the length a chunk states
// before it reads the chunk, so a small file stating a huge one would have
// gigabytes reserved; a chunk cut short is refused too, and so are bytes that
// end before the end chunk, from whose last few the decoder would read a
// chunk's length past them.
bool png_chunks_lie_within(const std::vector<unsigned char>& bytes) {
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // JPEG bytes leave here as true, so the caller can run this check on every image without
    // knowing its format.
    if (bytes.size() < sizeof signature || std::memcmp(bytes.data(), signature, 8) != 0)
        return true;
    // Each chunk: its length (4 bytes, big-endian), its type (4), its data
    // and its check (4).
    for (size_t at = sizeof signature;;) {
        // Twelve bytes are the smallest chunk, one with no data. The offset never passes the end,
        // so this subtraction cannot wrap; bytes that run out without an end chunk fail here.
        if (bytes.size() - at < 12)
            return false;
        // Each byte is widened before its shift: left as a promoted int, a top byte of 0x80 or
        // more shifted by 24 would not fit.
        const uint64_t length = uint64_t{bytes[at]} << 24 | uint64_t{bytes[at + 1]} << 16 |
                                uint64_t{bytes[at + 2]} << 8 | uint64_t{bytes[at + 3]};
        // The subtraction of 12 relies on the test above. With 100 bytes and a chunk at 33, 55
        // data bytes fit exactly and 56 are refused.
        if (length > bytes.size() - at - 12)
            return false;
        // The end chunk's own length has been checked by now. Whatever follows it is not looked
        // at.
        if (std::memcmp(&bytes[at + 4], "IEND", 4) == 0)
            return true;
        at += 12 + static_cast<size_t>(length);
    }
}

// glTF texture t, decoded and sampled as its sampler says.
Texture decoded_texture(const tinygltf::Model& model, int t, const std::string& owner) {
    // read_base_textures has already checked t against model.textures; the image and sampler that
    // the texture names are checked here.
    const tinygltf::Texture& texture = model.textures[static_cast<size_t>(t)];
    const int source = texture.source;
    if (source < 0 || static_cast<size_t>(source) >= model.images.size())
        refuse(owner + " names texture " + std::to_string(t) + ", whose image does not exist");
    const tinygltf::Image& image = model.images[static_cast<size_t>(source)];
    Texture out;
    out.name = image_name(model, source);
    const std::string what = owner + "'s " + out.name;
    const std::vector<unsigned char> bytes = image_bytes(model, image, what);
    if (bytes.empty())
        refuse(what + " cannot be read: no such file beside the scene, or an empty one");
    const int size = static_cast<int>(bytes.size());
    int width = 0, height = 0, channels = 0;
    // This reads the size from the header without decoding the pixels, so the chunk and texel
    // checks below can refuse the image before the full decode reserves memory for it.
    if (!stbi_info_from_memory(bytes.data(), size, &width, &height, &channels))
        refuse(what + " cannot be decoded as PNG or JPEG: " + stbi_failure_reason());
    if (!png_chunks_lie_within(bytes))
        refuse(what + " cannot be decoded as PNG: a chunk runs past the image's end");
    // The product is taken in long long because two large ints could overflow. An image of
    // 4096x4096 is exactly the limit and passes; 4097x4096 is refused.
    if (static_cast<long long>(width) * height > kMostTexels)
        refuse(what + " is " + std::to_string(width) + "x" + std::to_string(height) +
               ", more than the " + std::to_string(kMostTexels) + " texels a texture may have");
    // The last argument asks for three channels whatever the file holds, so grey or alpha images
    // also come back as RGB. The channels variable receives the file's own count and must not be
    // used to size the copy below.
    unsigned char* texels =
        stbi_load_from_memory(bytes.data(), size, &width, &height, &channels, 3);
    if (texels == nullptr)
        refuse(what + " cannot be decoded as PNG or JPEG: " + stbi_failure_reason());
    out.width = width;
    out.height = height;
    out.rgb.assign(texels, texels + static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    stbi_image_free(texels);
    // A texture without a sampler keeps the wrap and filter values that Texture starts with.
    if (texture.sampler >= 0) {
        if (static_cast<size_t>(texture.sampler) >= model.samplers.size())
            refuse(owner + " names texture " + std::to_string(t) +
                   ", whose sampler does not exist");
        const tinygltf::Sampler& sampler = model.samplers[static_cast<size_t>(texture.sampler)];
        const std::string name = "sampler " + std::to_string(texture.sampler);
        out.wrap_s = wrap_of(sampler.wrapS, name);
        out.wrap_t = wrap_of(sampler.wrapT, name);
        // Only the magnification filter is consulted; linear or an unset filter both give false.
        out.nearest = sampler.magFilter == TINYGLTF_TEXTURE_FILTER_NEAREST;
    }
    return out;
}

// A number of an extension's object, its default when absent.
double number_of(const tinygltf::Value& object, const char* key, double fallback,
                 const std::string& owner) {
    if (!object.Has(key))
        return fallback;
    const tinygltf::Value& v = object.Get(key);
    if (!v.IsNumber() || !std::isfinite(v.GetNumberAsDouble()))
        refuse(owner + " has KHR_texture_transform " + key + " that is not a number");
    return v.GetNumberAsDouble();
}

// Two numbers of an extension's object, its defaults when absent.
void pair_of(const tinygltf::Value& object, const char* key, double pair[2],
             const std::string& owner) {
    // Returning without a write leaves the caller's defaults in the pair. Both numbers are checked
    // before either is stored.
    if (!object.Has(key))
        return;
    const tinygltf::Value& v = object.Get(key);
    if (!v.IsArray() || v.ArrayLen() != 2 || !v.Get(0).IsNumber() || !v.Get(1).IsNumber() ||
        !std::isfinite(v.Get(0).GetNumberAsDouble()) ||
        !std::isfinite(v.Get(1).GetNumberAsDouble()))
        refuse(owner + " has KHR_texture_transform " + key + " that is not 2 numbers");
    pair[0] = v.Get(0).GetNumberAsDouble();
    pair[1] = v.Get(1).GetNumberAsDouble();
}

// The texture's set and KHR_texture_transform's matrix: translation times
// rotation times scale, as the extension composes them.
void read_transform(const tinygltf::TextureInfo& info, const std::string& owner, TextureUse* use) {
    // This set stands unless the extension gives a texCoord of its own, which then replaces it
    // below.
    use->texcoord = info.texCoord;
    auto it = info.extensions.find("KHR_texture_transform");
    if (it == info.extensions.end())
        return;
    const tinygltf::Value& t = it->second;
    double offset[2] = {0, 0}, scale[2] = {1, 1};
    pair_of(t, "offset", offset, owner);
    pair_of(t, "scale", scale, owner);
    const double rotation = number_of(t, "rotation", 0.0, owner);
    const double texcoord = number_of(t, "texCoord", info.texCoord, owner);
    // The range and whole-number tests come before the cast to int, which would otherwise cut 1.5
    // down to set 1 unnoticed. number_of has already refused NaN and infinity.
    if (texcoord < 0 || texcoord > 255 || texcoord != std::floor(texcoord))
        refuse(owner + " has KHR_texture_transform texCoord that is not a set's number");
    use->texcoord = static_cast<int>(texcoord);
    const double c = portable_cos(rotation), s = portable_sin(rotation);
    // Two rows of three, the offset in the last column. With a scale of 1, no offset and a
    // rotation of a quarter turn, c is 0 and s is 1, so (u, v) goes to (v, -u).
    const double m[6] = {c * scale[0],  s * scale[1], offset[0],
                         -s * scale[0], c * scale[1], offset[1]};
    std::copy(m, m + 6, use->transform);
}

}  // namespace

// The scene's materials must already be filled in the model's order, since both lists are read
// with the same index.
void read_base_textures(const tinygltf::Model& model, Scene* scene) {
    // Materials that share a glTF texture share one decoded copy. The key is the texture, not its
    // image, because two textures may sample one image differently.
    std::map<int, int> decoded;  // glTF texture -> scene texture
    for (size_t i = 0; i < model.materials.size(); ++i) {
        const tinygltf::TextureInfo& info =
            model.materials[i].pbrMetallicRoughness.baseColorTexture;
        Material& material = scene->materials[i];
        // A glass material's texture is skipped before any check, so a broken one there does not
        // refuse the file.
        if (info.index < 0 || material.glass)
            continue;
        const std::string owner = "material " + std::to_string(i) + "'s baseColorTexture";
        if (static_cast<size_t>(info.index) >= model.textures.size())
            refuse(owner + " names texture " + std::to_string(info.index) +
                   ", which does not exist");
        auto found = decoded.find(info.index);
        if (found == decoded.end()) {
            scene->textures.push_back(decoded_texture(model, info.index, owner));
            found = decoded.emplace(info.index, static_cast<int>(scene->textures.size() - 1)).first;
        }
        material.base_texture.texture = found->second;
        // The transform belongs to the material's reference to the texture, so it is read for each
        // material even when the decoded texture is reused.
        read_transform(info, owner, &material.base_texture);
    }
}

// Call this after read_base_textures has set the material's texture and set number, and after the
// primitive's positions are in d, whose count is compared below.
void read_texcoords(const tinygltf::Model& model, int mesh_index, size_t primitive_index,
                    const Material& material, PrimitiveData* d) {
    if (material.base_texture.texture < 0)
        return;
    const tinygltf::Primitive& primitive = model.meshes[mesh_index].primitives[primitive_index];
    const std::string set = "TEXCOORD_" + std::to_string(material.base_texture.texcoord);
    const std::string name = "mesh " + std::to_string(mesh_index) + " primitive " +
                             std::to_string(primitive_index) + " " + set;
    auto it = primitive.attributes.find(set);
    if (it == primitive.attributes.end())
        refuse("mesh " + std::to_string(mesh_index) + " primitive " +
               std::to_string(primitive_index) + " has no " + set + ", which the texture of " +
               material.name + " reads");
    constexpr int ubyte = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
    constexpr int ushort = TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT;
    // glTF allows texture coordinates as floats or as normalized unsigned bytes or shorts.
    const AccessorForm form{TINYGLTF_TYPE_VEC2, {TINYGLTF_COMPONENT_TYPE_FLOAT}, {ubyte, ushort}};
    d->texcoords = elements(model, it->second, name, form);
    // Coordinates and positions are matched by vertex index, so their counts must agree.
    if (d->texcoords.count != d->positions.count)
        refuse(name + " has " + std::to_string(d->texcoords.count) + " coordinates for " +
               std::to_string(d->positions.count) + " positions");
    for (size_t i = 0; i < d->texcoords.count; ++i)
        if (!std::isfinite(component_at(d->texcoords, i, 0)) ||
            !std::isfinite(component_at(d->texcoords, i, 1)))
            refuse(name + " has a non-finite coordinate (vertex " + std::to_string(i) + ")");
    // Set last, so the flag is true only once the coordinates have passed each check above.
    d->has_texcoords = true;
}
