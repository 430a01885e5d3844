// SPDX-License-Identifier: Apache-2.0
// The PNG writer's implementation, compiled once, from Debian's libstb-dev.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
