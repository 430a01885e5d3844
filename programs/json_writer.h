// SPDX-License-Identifier: Apache-2.0
// The JSON both programs write (irisfan-prism --json, irisfan-glass --format
// json): values made into text, then put together. A document has one
// member a line; the values of a member sit on its line, except an array
// given one element a line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A member of an object: its key and its value, already JSON.
struct JsonMember {
    std::string key;
    std::string value;
};

// A number with `digits` significant digits (%.*g). JSON has no NaN nor
// infinity: a number that is not finite is written as null.
std::string json_number(double value, int digits);
// A number with `decimals` digits after the point (%.*f), null when not
// finite.
std::string json_fixed(double value, int decimals);
std::string json_whole(uint64_t value);
// A parameter as both programs print it: the shortest decimal that reads back
// as the same 32-bit float; null when not finite.
std::string json_float(float value);
std::string json_string(const std::string& text);
extern const char kJsonNull[];

// On one line: {"a": 1, "b": 2} and [1, 2, 3].
std::string json_object(const std::vector<JsonMember>& members);
std::string json_array(const std::vector<std::string>& values);
// One element (one member) a line, inside a member of a document, or
// deeper: `depth` 2 for inside a member of such an object, and so on.
std::string json_array_of_lines(const std::vector<std::string>& values, int depth = 1);
std::string json_object_of_lines(const std::vector<JsonMember>& members, int depth = 1);

// The whole document, one member a line, ending with a newline.
std::string json_document(const std::vector<JsonMember>& members);
