// SPDX-License-Identifier: Apache-2.0
// The glTF extensions the loader reads, and the refusal of a file that
// requires any other.
#pragma once

#include <string>
#include <vector>

// Refuses a file whose extensionsRequired names an extension not read here,
// or one this build cannot decode.
void check_required_extensions(const std::vector<std::string>& required);

// Whether the extension compresses meshes: a reader of the materials alone
// needs no decoder for it.
bool compresses_meshes(const std::string& name);
