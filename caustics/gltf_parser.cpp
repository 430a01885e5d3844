// SPDX-License-Identifier: Apache-2.0
// tinygltf's implementation, compiled once, from Debian's header with the
// system's JSON header: most of the loader's compile time, kept apart so that
// a change to the loader does not recompile it.
// Its implementation writes files through <fstream> without including it.
#include <fstream>

#define TINYGLTF_IMPLEMENTATION
#include "caustics/gltf_model.h"
