// SPDX-License-Identifier: Apache-2.0
// The library irisfan-prism loads when given no --library.
#pragma once

#include <string>

// The plug-in beside the program, as in the build tree; failing that, the one
// where the install puts it, found from the program's own folder, so that an
// installed or unpacked tree works from wherever it lies. When neither file
// exists returns false with a message that names both.
bool find_default_library(std::string* path, std::string* error);
