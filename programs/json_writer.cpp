// SPDX-License-Identifier: Apache-2.0
#include "programs/json_writer.h"

#include <cmath>

#include "programs/shortest_float.h"
#include "standin/printf_string.h"

namespace {

// The values between `open` and `close`, each after `lead` and separated by
// `separator`.
std::string joined(const std::vector<std::string>& values, const std::string& open,
                   const std::string& lead, const std::string& separator,
                   const std::string& close) {
    std::string text = open;
    for (size_t k = 0; k < values.size(); ++k) {
        // The separator goes before each value but the first, so none trails: "1" and "2" joined
        // with ", " between "[" and "]" give "[1, 2]", and no values give "[]".
        text += (k == 0 ? "" : separator) + (lead + values[k]);
    }
    return text + close;
}

// Only the key is quoted and escaped here. The value goes in as it stands, so a text value must
// have been through json_string first. Order and repeated keys are kept.
std::vector<std::string> member_texts(const std::vector<JsonMember>& members) {
    std::vector<std::string> texts;
    for (const JsonMember& member : members) {
        texts.push_back(json_string(member.key) + ": " + member.value);
    }
    return texts;
}

}  // namespace

const char kJsonNull[] = "null";

std::string json_number(double value, int digits) {
    return std::isfinite(value) ? printf_string("%.*g", digits, value) : kJsonNull;
}

std::string json_fixed(double value, int decimals) {
    return std::isfinite(value) ? printf_string("%.*f", decimals, value) : kJsonNull;
}

std::string json_whole(uint64_t value) {
    return std::to_string(value);
}

std::string json_float(float value) {
    return std::isfinite(value) ? shortest_float(value) : kJsonNull;
}

std::string json_string(const std::string& text) {
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            quoted += printf_string("\\u%04x", static_cast<unsigned>(c));
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

std::string json_object(const std::vector<JsonMember>& members) {
    return joined(member_texts(members), "{", "", ", ", "}");
}

std::string json_array(const std::vector<std::string>& values) {
    return joined(values, "[", "", ", ", "]");
}

// At depth 1 the indent is two spaces: each element sits at four, and the closing bracket at two,
// level with the member's key.
std::string json_array_of_lines(const std::vector<std::string>& values, int depth) {
    const std::string indent(2 * static_cast<size_t>(depth), ' ');
    return joined(values, "[\n", indent + "  ", ",\n", "\n" + indent + "]");
}

std::string json_object_of_lines(const std::vector<JsonMember>& members, int depth) {
    const std::string indent(2 * static_cast<size_t>(depth), ' ');
    return joined(member_texts(members), "{\n", indent + "  ", ",\n", "\n" + indent + "}");
}

// Members sit at two spaces, the column where the depth 1 forms put their closing bracket.
std::string json_document(const std::vector<JsonMember>& members) {
    return joined(member_texts(members), "{\n", "  ", ",\n", "\n}\n");
}
