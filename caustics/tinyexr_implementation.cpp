// SPDX-License-Identifier: Apache-2.0
// The EXR reader and writer's implementation, compiled once, from Debian's
// libtinyexr-dev: on one thread, compressing with zlib.
#define TINYEXR_IMPLEMENTATION
#define TINYEXR_USE_MINIZ 0
#define TINYEXR_USE_THREAD 0
#define TINYEXR_USE_OPENMP 0
#include <tinyexr.h>
