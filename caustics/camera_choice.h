// SPDX-License-Identifier: Apache-2.0
// Which of a scene's cameras sees the picture: one chosen by its index in the
// file or by its name.
#pragma once

#include <string>

#include "caustics/scene.h"

// Makes scene->camera the camera whose index in the file is `choice` (all
// digits) or whose name it is. On none, returns false and *error says what
// the scene has.
bool choose_camera(Scene* scene, const std::string& choice, std::string* error);
