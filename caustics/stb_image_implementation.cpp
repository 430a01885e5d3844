// SPDX-License-Identifier: Apache-2.0
// stb's image reader, compiled once, from Debian's libstb-dev: PNG and JPEG
// only, the forms glTF's images take, and no file access of its own.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_MAX_DIMENSIONS 16384
#include <stb_image.h>
