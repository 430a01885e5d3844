// SPDX-License-Identifier: Apache-2.0
// tinygltf's declarations, as every file of the loader sees them: it touches
// no file itself (gltf_file.cpp's callbacks do) and decodes no image.
#pragma once

#define TINYGLTF_NO_FS
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#include <tiny_gltf.h>
