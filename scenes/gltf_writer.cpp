// SPDX-License-Identifier: Apache-2.0
#include "scenes/gltf_writer.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <limits>

#include <nlohmann/json.hpp>

#include "caustics/bounds3.h"

using json = nlohmann::ordered_json;

namespace {

// OpenGL's codes, which glTF uses for a view's target and a component's type.
constexpr int array_buffer = 34962, element_array_buffer = 34963;
constexpr int float_type = 5126, unsigned_short = 5123, unsigned_int = 5125;

// The JSON and the binary buffer grow together: each add function appends bytes, records where
// they lie and returns the new entry's index. Nothing is removed or reordered, so an index handed
// out stays good.
struct Writer {
    json doc;
    std::vector<uint8_t> bin;

    int add_view(const void* bytes, size_t size, int target) {
        // Every view starts on a multiple of 4, as its floats or integers need. After three 16-bit
        // indices, 6 bytes, the next view starts at 8.
        while (bin.size() % 4)
            bin.push_back(0);
        // Read after the padding, so the filler belongs to no view.
        size_t offset = bin.size();
        bin.resize(offset + size);
        std::memcpy(bin.data() + offset, bytes, size);
        doc["bufferViews"].push_back(
            {{"buffer", 0}, {"byteOffset", offset}, {"byteLength", size}, {"target", target}});
        return static_cast<int>(doc["bufferViews"].size() - 1);
    }

    // Vectors as 32-bit floats; positions carry their bounds, as glTF asks.
    int add_vec3s(const std::vector<Vec3>& values, bool bounds) {
        std::vector<float> floats;
        for (const Vec3& v : values)
            floats.insert(floats.end(), {static_cast<float>(v.x), static_cast<float>(v.y),
                                         static_cast<float>(v.z)});
        json accessor = {{"bufferView", add_view(floats.data(), floats.size() * 4, array_buffer)},
                         {"componentType", float_type},
                         {"count", values.size()},
                         {"type", "VEC3"}};
        // The bounds come from the narrowed floats, not from the doubles, so that they equal
        // values really in the buffer; a double's bound could differ by the rounding.
        if (bounds) {
            float lo[3], hi[3];
            for (int k = 0; k < 3; ++k) {
                // Starting at the opposite extremes lets the first value replace both, even where
                // the whole mesh has negative coordinates.
                lo[k] = std::numeric_limits<float>::max();
                hi[k] = -lo[k];
                // The floats lie x, y, z in turn, so k = 1 visits 1, 4, 7: the y values.
                for (size_t i = k; i < floats.size(); i += 3) {
                    lo[k] = std::min(lo[k], floats[i]);
                    hi[k] = std::max(hi[k], floats[i]);
                }
            }
            accessor["min"] = {lo[0], lo[1], lo[2]};
            accessor["max"] = {hi[0], hi[1], hi[2]};
        }
        doc["accessors"].push_back(accessor);
        return static_cast<int>(doc["accessors"].size() - 1);
    }

    int add_indices(const std::vector<uint32_t>& indices, size_t vertex_count) {
        int view;
        int type;
        // The width follows the number of vertices, not of indices. The test floor's light squares
        // have 1280 vertices, so their 1920 indices take 3840 bytes instead of 7680.
        if (vertex_count <= 65536) {
            std::vector<uint16_t> shorts(indices.begin(), indices.end());
            view = add_view(shorts.data(), shorts.size() * 2, element_array_buffer);
            type = unsigned_short;
        } else {
            view = add_view(indices.data(), indices.size() * 4, element_array_buffer);
            type = unsigned_int;
        }
        doc["accessors"].push_back({{"bufferView", view},
                                    {"componentType", type},
                                    {"count", indices.size()},
                                    {"type", "SCALAR"}});
        return static_cast<int>(doc["accessors"].size() - 1);
    }
};

// How thick a glass material's solids are, for a viewer that renders
// transmission with a volume's depth: the least extent of the meshes made of it.
double thickness(const SceneDescription& scene, uint32_t material) {
    double least = std::numeric_limits<double>::max();
    for (const SceneMesh& mesh : scene.meshes) {
        if (mesh.material != material || mesh.positions.empty())
            continue;
        Bounds3 box;
        for (const Vec3& p : mesh.positions) {
            box.grow(p);
        }
        const Vec3 extent = box.diagonal();
        // Over several meshes of one material the smallest side of any box wins. The dispersion
        // scene's wedges, about 0.03 by 0.122 by 0.2, give 0.03.
        least = std::min({least, extent.x, extent.y, extent.z});
    }
    return least;
}

json material_json(const Material& m, double thickness, std::vector<std::string>* extensions) {
    json out = {{"name", m.name},
                {"pbrMetallicRoughness",
                 {{"baseColorFactor", {m.base_colour.r, m.base_colour.g, m.base_colour.b, 1.0}},
                  {"metallicFactor", 0.0},
                  {"roughnessFactor", m.glass ? 0.0 : 1.0}}}};
    // Leaves before the extensions are touched, so an opaque material gets no such object and its
    // thickness goes unused.
    if (!m.glass)
        return out;
    // A solid of glass, not a thin sheet: transmission with a volume.
    out["extensions"]["KHR_materials_transmission"] = {{"transmissionFactor", 1.0}};
    out["extensions"]["KHR_materials_volume"] = {{"thicknessFactor", thickness}};
    out["extensions"]["KHR_materials_ior"] = {{"ior", m.ior}};
    // Left out at zero, which is what the extension's absence means; the first column of the test
    // board is written this way.
    if (m.dispersion > 0.0)
        out["extensions"]["KHR_materials_dispersion"] = {{"dispersion", m.dispersion}};
    // Gathers each extension's name once, in order of first use, for the document's list of
    // extensions.
    for (auto& [name, value] : out["extensions"].items())
        if (std::find(extensions->begin(), extensions->end(), name) == extensions->end())
            extensions->push_back(name);
    return out;
}

// A node's matrix (column-major) that takes -Z to forward and +Y to up, at
// position: how glTF places a camera or a light.
json placement(Vec3 position, Vec3 forward, Vec3 up) {
    // The node looks along its own -Z, so its +Z column points backwards. The given up need not be
    // square to forward, since true_up is rebuilt from the other two, but it must not lie along
    // it: the cross product would vanish. Forward (0, 0, -1) with up (0, 1, 0) gives no rotation.
    Vec3 back = -normalize(forward);
    Vec3 right = normalize(cross(up, back));
    Vec3 true_up = cross(back, right);
    return {right.x, right.y, right.z, 0.0, true_up.x,  true_up.y,  true_up.z,  0.0,
            back.x,  back.y,  back.z,  0.0, position.x, position.y, position.z, 1.0};
}

// Any up that is not along the light's direction.
Vec3 up_for(Vec3 direction) {
    // For a unit direction, 0.9 is a slope of about 64 degrees. The low sun keeps +Y; a light
    // pointing straight down takes +X.
    return std::fabs(direction.y) < 0.9 ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
}

// Position and direction are not written here: glTF takes them from the node that carries the
// light. The type names must stand in the order of LightKind's values.
json light_json(const Light& l, const std::string& name) {
    json out = {{"name", name},
                {"type", kLightTypeNames[static_cast<int>(l.kind)]},
                {"color", {l.colour.r, l.colour.g, l.colour.b}},
                {"intensity", l.intensity}};
    if (l.kind == LightKind::spot)
        out["spot"] = {{"innerConeAngle", l.cone.inner}, {"outerConeAngle", l.cone.outer}};
    // A light without a range reaches infinitely far in glTF.
    if (l.range > 0.0)
        out["range"] = l.range;
    return out;
}

}  // namespace

GltfFiles gltf_files(const SceneDescription& scene) {
    Writer w;
    w.doc["asset"] = {{"version", "2.0"}, {"generator", "irisfan generate-scenes"}};
    // Listed from the start because the lights' object is written even for a scene with no lights.
    std::vector<std::string> extensions = {"KHR_lights_punctual"};
    // Holds the key's place near the top, since the ordered JSON keeps insertion order; the names
    // are known only once the materials are written.
    w.doc["extensionsUsed"] = json::array();
    w.doc["scene"] = 0;
    w.doc["scenes"] = json::array({{{"name", scene.name}, {"nodes", json::array()}}});
    w.doc["nodes"] = json::array();
    // Each node is also listed in the scene by its index, so all are roots and their matrices are
    // in world space.
    auto add_node = [&](json node) {
        w.doc["nodes"].push_back(node);
        w.doc["scenes"][0]["nodes"].push_back(w.doc["nodes"].size() - 1);
    };
    // One glTF mesh for each scene mesh, in order, so i is also its index in the file. Materials
    // keep their order too, so mesh.material needs no mapping.
    for (size_t i = 0; i < scene.meshes.size(); ++i) {
        const SceneMesh& mesh = scene.meshes[i];
        int positions = w.add_vec3s(mesh.positions, true);
        int normals = w.add_vec3s(mesh.normals, false);
        int indices = w.add_indices(mesh.indices, mesh.positions.size());
        w.doc["meshes"].push_back(
            {{"name", mesh.name},
             {"primitives",
              {{{"attributes", {{"POSITION", positions}, {"NORMAL", normals}}},
                {"indices", indices},
                {"material", mesh.material}}}}});
        add_node({{"name", mesh.name}, {"mesh", i}});
    }
    for (size_t i = 0; i < scene.materials.size(); ++i)
        w.doc["materials"].push_back(material_json(
            scene.materials[i], thickness(scene, static_cast<uint32_t>(i)), &extensions));

    json& lights = w.doc["extensions"]["KHR_lights_punctual"]["lights"];
    lights = json::array();
    for (const SceneLight& named : scene.lights) {
        const Light& light = named.light;
        // The node must be added before the light: lights.size() is then the index the light will
        // take.
        add_node({{"name", named.name},
                  {"matrix", placement(light.position, light.direction, up_for(light.direction))},
                  {"extensions", {{"KHR_lights_punctual", {{"light", lights.size()}}}}}});
        lights.push_back(light_json(light, named.name));
    }

    const Camera& camera = scene.camera;
    json perspective = {{"yfov", camera.yfov}, {"znear", 0.01}};
    // Without a ratio the viewer uses its own window's. With no far plane given, the projection is
    // infinite.
    if (camera.aspect_ratio > 0.0)
        perspective["aspectRatio"] = camera.aspect_ratio;
    w.doc["cameras"] = {
        {{"name", "camera"}, {"type", "perspective"}, {"perspective", perspective}}};
    add_node({{"name", "camera"},
              {"matrix", placement(camera.position, camera.forward, camera.up)},
              {"camera", 0}});

    w.doc["extensionsUsed"] = extensions;
    while (w.bin.size() % 4)
        w.bin.push_back(0);
    // The name is relative, so the two files must stay in one folder. The length is read after the
    // last padding, so it matches the bytes written.
    w.doc["buffers"] = {{{"uri", scene.name + ".bin"}, {"byteLength", w.bin.size()}}};
    return {w.doc.dump(2) + "\n", w.bin};
}

bool write_gltf_files(const SceneDescription& scene, const std::string& folder,
                      std::string* error) {
    GltfFiles files = gltf_files(scene);
    std::string base = folder + "/" + scene.name;
    // Binary mode keeps line ends untranslated, so the bytes are the same on every platform. The
    // stream does not create a missing folder; opening then fails and is caught below.
    std::ofstream json_out(base + ".gltf", std::ios::binary);
    json_out << files.json;
    std::ofstream bin_out(base + ".bin", std::ios::binary);
    bin_out.write(reinterpret_cast<const char*>(files.bin.data()),
                  static_cast<std::streamsize>(files.bin.size()));
    // Closed before the test, because buffered bytes may reach the disk only now, and a failed
    // flush shows in the stream's state.
    json_out.close();
    bin_out.close();
    if (json_out && bin_out)
        return true;
    *error = "cannot write " + base + ".gltf and " + base + ".bin";
    return false;
}
