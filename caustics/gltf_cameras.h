// SPDX-License-Identifier: Apache-2.0
// The file's cameras.
#pragma once

#include "caustics/gltf_model.h"
#include "caustics/mat4.h"
#include "caustics/scene.h"

// Camera index of the file, checked, placed by its node's world transform.
Camera camera_from(const tinygltf::Camera& c, int index, const Mat4& world);
