// SPDX-License-Identifier: Apache-2.0
#include "caustics/gltf_document_rules.h"

#include <cstdint>
#include <limits>
#include <string>

#include "caustics/gltf_refusal.h"
#include "standin/quoted.h"

using nlohmann::json;

namespace {

// The parser's message without its own prefix, and without what it quotes
// of the file ("last read: ..."), which may be a line of any length.
std::string parse_failure(const json::parse_error& e) {
    // From "... while parsing object key - invalid literal; last read: '{x'; expected string
    // literal" only "invalid literal" is left: the first cut drops all up to the dash, the second
    // all from the quoted text on. A message without either mark is kept whole.
    std::string text = e.what();
    const size_t dash = text.find(" - ");
    if (dash != std::string::npos)
        text = text.substr(dash + 3);
    const size_t last_read = text.find("; last read:");
    if (last_read != std::string::npos)
        text = text.substr(0, last_read);
    return text;
}

// A version as glTF writes it, "MAJOR.MINOR"; false for anything else.
bool read_version(const json& value, int* major, int* minor) {
    if (!value.is_string())
        return false;
    const std::string text = value.get<std::string>();
    const size_t dot = text.find('.');
    // Wants exactly one dot with digits on both sides: "2.0" passes, while "2", ".0", "2." and
    // "2.0.1" do not. The outputs are written only once the form is accepted.
    if (dot == std::string::npos || dot == 0 || dot + 1 == text.size() ||
        text.find_first_not_of("0123456789.") != std::string::npos ||
        text.find('.', dot + 1) != std::string::npos || text.size() > 12)
        return false;
    *major = std::stoi(text.substr(0, dot));
    *minor = std::stoi(text.substr(dot + 1));
    return true;
}

}  // namespace

void check_gltf_asset(const json& doc) {
    // Each key is looked for with contains before it is read, here and in the checks below,
    // because operator[] on a const json must not be given a missing key.
    if (!doc.is_object())
        refuse("is not a glTF file: its JSON is not an object");
    if (!doc.contains("asset") || !doc["asset"].is_object())
        refuse("has no \"asset\" object, which glTF 2.0 requires");
    const json& asset = doc["asset"];
    if (!asset.contains("version"))
        refuse("has no asset.version, which glTF 2.0 requires");
    int major = 0, minor = 0;
    if (!read_version(asset["version"], &major, &minor))
        refuse("has an asset.version that is not of the form \"2.0\"");
    const std::string version = asset["version"].get<std::string>();
    // Only the major version decides here: a 2.1 file goes on, and is turned away only if its
    // minVersion asks for more than 2.0.
    if (major != 2)
        refuse("has asset.version " + quoted_input(version) + ": it is not a glTF 2.0 file");
    if (!asset.contains("minVersion"))
        return;
    int min_major = 0, min_minor = 0;
    if (!read_version(asset["minVersion"], &min_major, &min_minor))
        refuse("has an asset.minVersion that is not of the form \"2.0\"");
    const std::string min_version = asset["minVersion"].get<std::string>();
    // Judged before the test on min_minor alone, so that a file at odds with itself is told so:
    // version 2.0 with minVersion 2.1 is refused here, version 2.1 with minVersion 2.1 below.
    if (min_major != major || min_minor > minor)
        refuse("has asset.minVersion " + quoted_input(min_version) + " above asset.version " +
               quoted_input(version) + ", which glTF 2.0 forbids");
    if (min_minor > 0)
        refuse("has asset.minVersion " + quoted_input(min_version) +
               ": it needs a reader of that version or later, and this one reads 2.0");
}

namespace {

// Each of the array's elements' whole-number properties that the parser keeps
// in a size_t.
void check_sizes(const json& doc, const char* array, const char* element,
                 std::initializer_list<const char*> keys) {
    // A missing array is no error, as these arrays are optional in glTF; the same holds for the
    // other checks of this kind.
    if (!doc.contains(array) || !doc[array].is_array())
        return;
    const json& items = doc[array];
    for (size_t i = 0; i < items.size(); ++i) {
        if (!items[i].is_object())
            continue;
        for (const char* key : keys) {
            // An absent key becomes a null, which is not a number, so both tests below let it by.
            // Whether the key is required is for check_element to say.
            const json& value = items[i].contains(key) ? items[i][key] : json();
            // The JSON library stores a whole number of at least 0 as unsigned, so -1, 12.5 and
            // even 12.0 are refused.
            if (value.is_number() && !value.is_number_unsigned())
                refuse(std::string(element) + " " + std::to_string(i) + " has a " + key + " of " +
                       value.dump() + ", not a whole number of at least 0");
            // Tells where size_t has 32 bits: a byteLength of 5000000000 is then above 4294967295
            // and would be cut short when stored.
            if (value.is_number() && value.get<double>() > std::numeric_limits<size_t>::max())
                refuse(std::string(element) + " " + std::to_string(i) + " has a " + key + " of " +
                       value.dump() + ", more than the " +
                       std::to_string(std::numeric_limits<size_t>::max()) +
                       " this program can address");
        }
    }
}

// What an element of the file must hold, and the properties of it that
// name another element by its index.
struct ElementRules {
    // The key of the array at the top of the document.
    const char* array;
    // What messages call one element of that array, followed by its index.
    const char* element;
    // Keys that must be there, whatever their value.
    std::initializer_list<const char*> required;
    // Keys that may be left out, but must hold an unsigned integer when they are there.
    std::initializer_list<const char*> indices;
};

// One row for each array that check_elements walks. Primitives have no row, since they lie inside
// the meshes and are checked there.
const ElementRules kElementRules[] = {
    {"buffers", "buffer", {"byteLength"}, {}},
    {"bufferViews", "buffer view", {"buffer", "byteLength"}, {"buffer"}},
    {"accessors", "accessor", {"componentType", "count", "type"}, {"bufferView"}},
    {"meshes", "mesh", {"primitives"}, {}},
    {"nodes", "node", {}, {"mesh", "camera", "skin"}},
};

// The parser reports a missing property without the element's index, and
// takes an index of the wrong type for none at all.
void check_element(const json& element, const std::string& name,
                   std::initializer_list<const char*> required,
                   std::initializer_list<const char*> indices) {
    // Comes first because the lookups below need an object.
    if (!element.is_object())
        refuse(name + " is not a JSON object");
    for (const char* key : required)
        if (!element.contains(key))
            refuse(name + " has no " + key + ", which glTF 2.0 requires");
    // Only the kind of value is tested: "3", -1 and 1.5 are refused, but an index past the end of
    // its array passes here and is left to the code that follows it.
    for (const char* key : indices)
        if (element.contains(key) && !element[key].is_number_unsigned())
            refuse(name + "'s " + key + " is " + one_line(element[key].dump()) + ", not an index");
}

// The table's rows go first, and the walk over the primitives needs that: by then each mesh is
// known to be an object that has "primitives", so it can be read without asking again.
void check_elements(const json& doc) {
    for (const ElementRules& rules : kElementRules) {
        if (!doc.contains(rules.array) || !doc[rules.array].is_array())
            continue;
        const json& items = doc[rules.array];
        for (size_t i = 0; i < items.size(); ++i)
            check_element(items[i], std::string(rules.element) + " " + std::to_string(i),
                          rules.required, rules.indices);
    }
    if (!doc.contains("meshes") || !doc["meshes"].is_array())
        return;
    const json& meshes = doc["meshes"];
    for (size_t m = 0; m < meshes.size(); ++m) {
        const json& primitives = meshes[m]["primitives"];
        // The table asked only that the key be there, not what it holds.
        if (!primitives.is_array())
            refuse("mesh " + std::to_string(m) + "'s primitives are not an array");
        for (size_t p = 0; p < primitives.size(); ++p)
            check_element(primitives[p],
                          "mesh " + std::to_string(m) + " primitive " + std::to_string(p),
                          {"attributes"}, {"indices", "material"});
    }
}

// The parser reads a node's matrix and drops its translation, rotation and
// scale when it has both: the file is ambiguous.
void check_node_transforms(const json& doc) {
    if (!doc.contains("nodes") || !doc["nodes"].is_array())
        return;
    const json& nodes = doc["nodes"];
    // A node with only a matrix, or only some of the other three, passes; one with a matrix and a
    // scale is refused.
    for (size_t i = 0; i < nodes.size(); ++i) {
        const json& node = nodes[i];
        if (node.is_object() && node.contains("matrix") &&
            (node.contains("translation") || node.contains("rotation") || node.contains("scale")))
            refuse("node " + std::to_string(i) +
                   " has both a matrix and a translation, rotation or scale, which glTF 2.0 "
                   "forbids");
    }
}

// Finds the light list by testing every level on the way down, since any of them may be missing or
// of another type; a file without the extension has nothing to check. A light that is not an
// object is passed over.
void check_spots(const json& doc) {
    // Points into doc rather than copying the list.
    const json* lights = nullptr;
    if (doc.contains("extensions") && doc["extensions"].is_object() &&
        doc["extensions"].contains("KHR_lights_punctual") &&
        doc["extensions"]["KHR_lights_punctual"].is_object() &&
        doc["extensions"]["KHR_lights_punctual"].contains("lights"))
        lights = &doc["extensions"]["KHR_lights_punctual"]["lights"];
    if (lights == nullptr || !lights->is_array())
        return;
    for (size_t i = 0; i < lights->size(); ++i) {
        const json& light = (*lights)[i];
        if (light.is_object() && light.contains("type") && light["type"] == "spot" &&
            !(light.contains("spot") && light["spot"].is_object()))
            refuse("light " + std::to_string(i) +
                   " is a spot with no \"spot\" object, which KHR_lights_punctual requires of "
                   "a spot");
    }
}

// The bytes a base64 text of `size` characters, `padding` of them '=', holds.
size_t base64_bytes(size_t size, size_t padding) {
    // Every 4 characters hold 3 bytes, less one for each '=': 8 characters with one '=' hold 8 / 4
    // * 3 - 1 = 5. The size must be a multiple of 4 and the padding at most 2, which
    // check_data_uris tests before it calls this.
    return size / 4 * 3 - padding;
}

// Judges each embedded buffer by the length of its text alone, without decoding it.
void check_data_uris(const json& doc) {
    if (!doc.contains("buffers") || !doc["buffers"].is_array())
        return;
    const json& buffers = doc["buffers"];
    for (size_t i = 0; i < buffers.size(); ++i) {
        const json& buffer = buffers[i];
        if (!buffer.is_object() || !buffer.contains("uri") || !buffer["uri"].is_string())
            continue;
        // Taken by reference, as the text may hold a whole buffer.
        const std::string& uri = buffer["uri"].get_ref<const std::string&>();
        // A URI that names a file is not looked at.
        if (uri.compare(0, 5, "data:") != 0)
            continue;
        const std::string name = "buffer " + std::to_string(i);
        const size_t comma = uri.find(',');
        // Without a comma neither accepted kind can match, so below the refusal `comma` is a real
        // position.
        const std::string kind = comma == std::string::npos ? "" : uri.substr(0, comma);
        if (kind != "data:application/octet-stream;base64" &&
            kind != "data:application/gltf-buffer;base64")
            refuse(name +
                   "'s data: URI is not base64 of application/octet-stream or "
                   "application/gltf-buffer");
        const size_t size = uri.size() - comma - 1;
        // Counts the '=' at the end. The search stops at the comma at the latest, so an empty
        // payload gives a size and a padding of 0, and so 0 bytes.
        const size_t padding = uri.size() - 1 - uri.find_last_not_of('=');
        if (size % 4 != 0 || padding > 2)
            refuse(name + "'s data: URI is not whole base64: its length is not a multiple of 4");
        // The lengths must agree exactly: a payload of 5 bytes with a byteLength of 6 is refused,
        // and so is one with 4.
        if (buffer.contains("byteLength") && buffer["byteLength"].is_number_unsigned() &&
            buffer["byteLength"].get<uint64_t>() != base64_bytes(size, padding))
            refuse(name + "'s data: URI holds " + std::to_string(base64_bytes(size, padding)) +
                   " bytes, not its byteLength of " + buffer["byteLength"].dump());
    }
}

}  // namespace

json parse_gltf_json(const char* text, size_t size) {
    // Told apart from broken JSON, so that an empty file gets a plain message and not a position.
    if (size == 0)
        refuse("is empty");
    try {
        return json::parse(text, text + size);
    } catch (const json::parse_error& e) {
        // The line and column of the byte it broke at.
        size_t line = 1, column = 1;
        for (size_t k = 0; k + 1 < e.byte && k < size; ++k) {
            if (text[k] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        refuse("is not JSON: line " + std::to_string(line) + ", column " + std::to_string(column) +
               ": " + parse_failure(e));
    }
}

// The order matters. check_gltf_asset proves that the document is an object, which the rest look
// into, and check_elements refuses elements that are not objects, which check_sizes would only
// skip. The first broken rule ends the checks, so one refusal is reported at a time.
void check_gltf_document(const json& doc) {
    check_gltf_asset(doc);
    check_elements(doc);
    check_sizes(doc, "accessors", "accessor", {"count", "byteOffset"});
    check_sizes(doc, "bufferViews", "buffer view", {"byteOffset", "byteLength", "byteStride"});
    check_sizes(doc, "buffers", "buffer", {"byteLength"});
    check_node_transforms(doc);
    check_spots(doc);
    check_data_uris(doc);
}
