// SPDX-License-Identifier: Apache-2.0
// The glTF loader: the file parsed at its trust boundary (gltf_file.cpp),
// then its default scene turned into the host's records, every index, offset,
// count and number checked before use.
#include "caustics/gltf_loader.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <new>
#include <utility>
#include <vector>

#include "caustics/gltf_cameras.h"
#include "caustics/gltf_draco.h"
#include "caustics/gltf_file.h"
#include "caustics/gltf_instancing.h"
#include "caustics/gltf_lights.h"
#include "caustics/gltf_materials.h"
#include "caustics/gltf_meshes.h"
#include "caustics/gltf_nodes.h"
#include "caustics/gltf_refusal.h"
#include "caustics/gltf_textures.h"
#include "caustics/scene_framing.h"

namespace {

// A quarter of the address space for the triangles: on a 32-bit machine the
// photon map, the BVH and the picture need the rest.
constexpr uint64_t max_triangles = (std::numeric_limits<size_t>::max() / 4) / sizeof(Triangle);

// Adds a note to the scene's, once however often it comes.
void note(Scene* scene, const std::string& text) {
    if (std::find(scene->notes.begin(), scene->notes.end(), text) == scene->notes.end())
        scene->notes.push_back(text);
}

void build_scene(const tinygltf::Model& model, Scene* scene) {
    for (size_t i = 0; i < model.materials.size(); ++i)
        scene->materials.push_back(material_from(model.materials[i], i));
    read_base_textures(model, scene);
    const uint32_t default_material = static_cast<uint32_t>(model.materials.size());

    std::vector<PlacedNode> nodes = place_nodes(model);

    // Every placed primitive checked, and the triangles counted, before any
    // is stored.
    struct Placed {
        size_t node;  // in nodes and placements
        PrimitiveData data;
    };
    std::vector<Placed> primitives;
    std::vector<MeshInstances> placements(nodes.size());
    std::vector<bool> camera_placed(model.cameras.size(), false);
    uint64_t triangle_count = 0;
    bool uses_default_material = false;
    for (size_t n = 0; n < nodes.size(); ++n) {
        const PlacedNode& placed = nodes[n];
        const tinygltf::Node& node = model.nodes[placed.index];
        std::string name = "node " + std::to_string(placed.index);
        if (node.mesh >= 0 && static_cast<size_t>(node.mesh) >= model.meshes.size())
            refuse(name + " names mesh " + std::to_string(node.mesh) + ", which does not exist");
        if (node.mesh >= 0 && node.skin >= 0) {
            // Its joints' poses are not read, so its mesh has no place.
            note(scene, name + "'s mesh is skinned, which is not read: left out");
        } else if (node.mesh >= 0) {
            const tinygltf::Mesh& mesh = model.meshes[node.mesh];
            placements[n] = mesh_instances(model, placed);
            const std::vector<double>& weights = node.weights.empty() ? mesh.weights : node.weights;
            for (size_t p = 0; p < mesh.primitives.size(); ++p) {
                PrimitiveData d = primitive_data(model, node.mesh, p, default_material, weights);
                if (d.left_out != nullptr) {
                    note(scene, "mesh " + std::to_string(node.mesh) + " primitive " +
                                    std::to_string(p) + " is " + d.left_out +
                                    ", which have no surface: left out");
                    continue;
                }
                if (d.material < scene->materials.size())
                    read_texcoords(model, node.mesh, p, scene->materials[d.material], &d);
                uses_default_material |= d.material == default_material;
                // Both factors are below 2^32, so the product cannot wrap.
                triangle_count += static_cast<uint64_t>(d.triangle_count) * placements[n].count;
                if (triangle_count > max_triangles)
                    refuse("has more triangles than this machine can hold (over " +
                           std::to_string(max_triangles) + ")");
                primitives.push_back({n, std::move(d)});
            }
        }
        int light = node_light(model, node, placed.index);
        if (light >= 0) {
            scene->lights.push_back(light_from(model.lights[light], light, placed.world));
            // A light takes no scale, so it shines on; the file may not mean it.
            if (normal_transform(placed.world).det == 0.0)
                note(scene, name + " places light " + std::to_string(light) +
                                " at a scale of 0, which lights do not take: it shines as if "
                                "unscaled");
        }
        if (node.camera >= 0) {
            if (static_cast<size_t>(node.camera) >= model.cameras.size())
                refuse(name + " names camera " + std::to_string(node.camera) +
                       ", which does not exist");
            // A camera two nodes place is where the first puts it.
            if (!camera_placed[node.camera]) {
                camera_placed[node.camera] = true;
                std::string camera_note;
                scene->cameras.push_back(camera_from(model.cameras[node.camera], node.camera,
                                                     placed.world, &camera_note));
                if (!camera_note.empty())
                    note(scene, camera_note);
            }
        }
    }
    if (uses_default_material) {
        Material m;
        m.name = "default material";
        scene->materials.push_back(m);
    }

    scene->triangles.reserve(static_cast<size_t>(triangle_count));
    std::vector<TriangleUv>* texcoords = scene->textures.empty() ? nullptr : &scene->texcoords;
    if (texcoords != nullptr)
        texcoords->reserve(static_cast<size_t>(triangle_count));
    for (const Placed& p : primitives) {
        const MeshInstances& copies = placements[p.node];
        for (size_t i = 0; i < copies.count; ++i)
            add_triangles(p.data, instance_world(copies, i, nodes[p.node].index),
                          nodes[p.node].index, &scene->triangles, texcoords);
    }

    // The file's first perspective camera (else its first camera) sees the
    // picture unless another is chosen.
    std::sort(scene->cameras.begin(), scene->cameras.end(),
              [](const Camera& a, const Camera& b) { return a.index < b.index; });
    auto first = std::find_if(scene->cameras.begin(), scene->cameras.end(),
                              [](const Camera& c) { return !c.orthographic; });
    if (first == scene->cameras.end())
        first = scene->cameras.begin();
    if (first != scene->cameras.end())
        scene->camera = *first;
    add_default_framing(scene, !scene->cameras.empty());
}

// Runs `read`; false, with *error "FILE: what", when it refuses the file or
// fails.
bool reads(const std::string& path, const std::function<void()>& read, std::string* error) {
    try {
        read();
        return true;
    } catch (const Refusal& r) {
        *error = path + ": " + r.what;
    } catch (const std::bad_alloc&) {
        *error = path + ": needs more memory than this machine can give";
    } catch (const std::exception& e) {
        *error = path + ": " + e.what();
    }
    return false;
}

// Loads from the file's bytes, or from the file itself when bytes is null.
bool load(const std::string* bytes, const std::string& path, Scene* scene, std::string* error) {
    *scene = Scene();
    const bool loaded = reads(
        path,
        [&] {
            tinygltf::Model model;
            scene->files_read.push_back(path);
            parse_gltf(bytes ? *bytes : read_gltf_file(path), path, &model, &scene->files_read);
            decode_draco_primitives(&model);
            build_scene(model, scene);
            scene->source = path;
        },
        error);
    if (!loaded)
        *scene = Scene();
    return loaded;
}

}  // namespace

bool load_gltf_scene(const std::string& path, Scene* scene, std::string* error) {
    return load(nullptr, path, scene, error);
}

bool load_gltf_materials(const std::string& path, std::vector<Material>* materials,
                         std::string* error) {
    materials->clear();
    const bool loaded = reads(
        path,
        [&] {
            tinygltf::Model model;
            parse_gltf_materials(read_gltf_file(path), &model);
            for (size_t i = 0; i < model.materials.size(); ++i)
                materials->push_back(material_from(model.materials[i], i));
        },
        error);
    if (!loaded)
        materials->clear();
    return loaded;
}

// The path is needed even though the bytes are given: buffers in separate files are looked up in
// its folder, and error messages begin with it.
bool load_gltf_scene_from_bytes(const std::string& bytes, const std::string& path, Scene* scene,
                                std::string* error) {
    return load(&bytes, path, scene, error);
}
