// SPDX-License-Identifier: Apache-2.0
// What glTF 2.0 asks of a file that the parser takes on trust, lets pass, or
// reads into integers too narrow for it, checked on the file's own JSON
// before the parser sees it. Each refusal names the element and the rule.
#pragma once

#include <cstddef>

#include <nlohmann/json.hpp>

// The file's JSON; refuses text that is not JSON by where and how it breaks.
nlohmann::json parse_gltf_json(const char* text, size_t size);

// The properties each element must have and its indices' types, the asset's
// version and minVersion, the counts, offsets and lengths the
// parser keeps in a size_t, a node's matrix beside its translation, rotation
// or scale, each spot's cone object, and each data: URI's length against its
// buffer's byteLength.
void check_gltf_document(const nlohmann::json& doc);

// The document's asset and its version and minVersion alone.
void check_gltf_asset(const nlohmann::json& doc);
