// SPDX-License-Identifier: Apache-2.0
// The file's cameras.
#pragma once

#include <string>

#include "caustics/gltf_model.h"
#include "caustics/mat4.h"
#include "caustics/scene.h"

// Camera index of the file, checked, placed by its node's world transform.
// What it is taken as, where the file is not as glTF 2.0 would have it, is
// said in `note` (empty when nothing is).
Camera camera_from(const tinygltf::Camera& c, int index, const Mat4& world, std::string* note);
