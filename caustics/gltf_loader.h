// SPDX-License-Identifier: Apache-2.0
// The 3-D scene from a glTF 2.0 file (.gltf with its buffers, or .glb): the
// only place that knows of glTF.
#pragma once

#include <string>

#include "caustics/scene.h"

// Fills *scene from the file at path: the triangles of its default scene in
// world space, its materials (glass where KHR_materials_transmission is above
// 0), its KHR_lights_punctual lights and its first perspective camera, each
// placed by its node. Where the file has no light or no camera, one that
// frames the scene takes its place and default_light or default_camera is
// set. On bad input returns false, leaves *scene empty, and *error says which
// file and what is wrong.
bool load_gltf_scene(const std::string& path, Scene* scene, std::string* error);

// The file's materials alone, as load_gltf_scene reads them: its meshes,
// buffers and images are neither read nor checked. On bad input returns
// false, and *error says which file and what is wrong.
bool load_gltf_materials(const std::string& path, std::vector<Material>* materials,
                         std::string* error);

// The same for a file's bytes, already read: path names it in messages, and
// its folder is where its buffers are found.
bool load_gltf_scene_from_bytes(const std::string& bytes, const std::string& path, Scene* scene,
                                std::string* error);
