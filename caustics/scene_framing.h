// SPDX-License-Identifier: Apache-2.0
// The default framing: where a scene's file has no camera or no light, one
// that frames its triangles takes its place.
#pragma once

#include "caustics/scene.h"

// With camera_given false, sets scene->camera to one in front of the scene
// and above it, and default_camera; with no light, adds a white spot
// overhead, and sets default_light.
void add_default_framing(Scene* scene, bool camera_given);
