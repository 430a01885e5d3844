// SPDX-License-Identifier: Apache-2.0
// The loader's trust boundary: what the file may make the program read, and
// how deep its JSON may nest, are settled here before the parser sees it.
#include "caustics/gltf_file.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "caustics/gltf_document_rules.h"
#include "caustics/gltf_draco.h"
#include "caustics/gltf_extensions.h"
#include "caustics/gltf_refusal.h"
#include "standin/quoted.h"

namespace {

// The most of the parser's message shown: it may quote the file.
constexpr size_t kMostParserMessage = 200;

// Deeper JSON than any glTF file needs; tinygltf copies extensions and extras
// recursively, so a hostile file could otherwise exhaust the stack.
constexpr int max_json_nesting = 64;

// Hardening: a buffer or image URI names a file only if it is a relative
// path that stays inside the glTF file's folder. An absolute path, a ".."
// step, a URL scheme or a drive letter (any ':'), a backslash step on
// Windows, or a NUL would let a downloaded scene make the program read
// files it has no business with. data: URIs never reach the file system.
bool stays_inside_folder(const std::string& relative) {
    if (relative.empty() || relative.find('\0') != std::string::npos ||
        relative.find(':') != std::string::npos || relative[0] == '/' || relative[0] == '\\')
        return false;
    size_t start = 0;
    while (start <= relative.size()) {
        size_t end = relative.find_first_of("/\\", start);
        if (end == std::string::npos)
            end = relative.size();
        if (relative.compare(start, end - start, "..") == 0)
            return false;
        start = end + 1;
    }
    return true;
}

// tinygltf's file access, in place of its own: it looks a URI up beside the
// file and then in the working folder, which is never ours to read; and its
// Windows default expands environment variables in the name.
struct FolderAccess {
    std::string prefix;   // the glTF file's folder with its trailing '/'
    std::string refused;  // the first URI refused, for the message
    // The first URI inside the folder that names no file to read, and what
    // it names instead.
    std::string unreadable;
    std::string unreadable_why;
    std::vector<std::string>* read;  // each file read, by its path
};

// Why the path names no file to read whole ("is a folder, not a file"), or
// empty when it does. A folder would be read as gigabytes of nothing, and a
// FIFO or a device would never end.
std::string not_a_file(const std::string& path) {
    std::error_code error;
    // The path is UTF-8, on Windows too (the programs' code page).
    const std::filesystem::file_status status =
        std::filesystem::status(std::filesystem::u8path(path), error);
    if (error || status.type() == std::filesystem::file_type::not_found)
        return "";  // left to the reading, which says it cannot
    if (status.type() == std::filesystem::file_type::directory)
        return "is a folder, not a file";
    if (status.type() != std::filesystem::file_type::regular)
        return "is not a regular file (a device, a FIFO or a socket)";
    return "";
}

// The part of path after the folder, or false if it is not under the folder
// or leaves it (noted in access->refused).
bool inside(const std::string& path, FolderAccess* access, std::string* relative) {
    if (path.compare(0, access->prefix.size(), access->prefix) != 0)
        return false;
    *relative = path.substr(access->prefix.size());
    if (stays_inside_folder(*relative))
        return true;
    if (access->refused.empty())
        access->refused = *relative;
    return false;
}

// Whether the name is of a file to read. Nothing is opened before its kind
// is known: opening a FIFO waits for a writer.
// False, noted in access->unreadable, when the path names no file to read.
bool names_a_file(const std::string& path, const std::string& relative, FolderAccess* access) {
    const std::string why = not_a_file(path);
    if (why.empty())
        return true;
    if (access->unreadable.empty()) {
        access->unreadable = relative;
        access->unreadable_why = why;
    }
    return false;
}

bool file_exists(const std::string& path, void* user) {
    std::string relative;
    FolderAccess* access = static_cast<FolderAccess*>(user);
    if (!inside(path, access, &relative))
        return false;
    return names_a_file(path, relative, access) && std::ifstream(path, std::ios::binary).good();
}

std::string expand_nothing(const std::string& path, void*) {
    return path;
}

// The whole of a file, or false if it cannot be read.
bool read_bytes(const std::string& path, std::vector<unsigned char>* out) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::streamoff size = in.tellg();
    if (!in || size < 0 || static_cast<uint64_t>(size) > std::numeric_limits<size_t>::max() / 2)
        return false;
    out->resize(static_cast<size_t>(size));
    in.seekg(0);
    return size == 0 || in.read(reinterpret_cast<char*>(out->data()), size);
}

bool read_whole_file(std::vector<unsigned char>* out, std::string* err, const std::string& path,
                     void* user) {
    std::string relative;
    FolderAccess* access = static_cast<FolderAccess*>(user);
    if (!inside(path, access, &relative)) {
        *err = "outside the glTF file's folder";
        return false;
    }
    if (!names_a_file(path, relative, access)) {
        *err = access->unreadable_why;
        return false;
    }
    if (!read_bytes(path, out)) {
        *err = "cannot be read";
        return false;
    }
    static_cast<FolderAccess*>(user)->read->push_back(path);
    return true;
}

bool write_nothing(std::string*, const std::string&, const std::vector<unsigned char>&, void*) {
    return false;
}

// A URI's image bytes kept as the file has them: the loader decodes only the
// ones a receiver's texture reads (gltf_textures.cpp). An image in a buffer
// view is read from there, once its view is checked to lie in its buffer,
// which the parser does not check before it hands the bytes over.
bool keep_image_undecoded(tinygltf::Image* image, const int, std::string*, std::string*, int, int,
                          const unsigned char* bytes, int size, void*) {
    if (image->bufferView < 0) {
        image->image.assign(bytes, bytes + size);
        image->as_is = true;
    }
    return true;
}

// The deepest nesting of arrays and objects in JSON text, strings skipped.
int json_nesting(const char* text, size_t size) {
    int depth = 0, deepest = 0;
    bool in_string = false;
    for (size_t i = 0; i < size; ++i) {
        char c = text[i];
        if (in_string) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                in_string = false;
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

uint32_t read_u32(const std::string& bytes, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

// The JSON text: the whole of a .gltf file, or a .glb file's JSON chunk.
std::pair<const char*, size_t> json_text(const std::string& bytes, bool binary) {
    if (!binary)
        return {bytes.data(), bytes.size()};
    // header (magic, version, length), then the JSON chunk's length and type
    if (bytes.size() >= 8 && read_u32(bytes, 4) != 2)
        refuse("is a .glb file of version " + std::to_string(read_u32(bytes, 4)) +
               ", and glTF 2.0's are of version 2");
    if (bytes.size() < 20)
        refuse("is too short for a .glb file");
    return {bytes.data() + 20, std::min<size_t>(read_u32(bytes, 12), bytes.size() - 20)};
}

// The extension names a list of the file's names, strings only.
std::vector<std::string> names_in(const nlohmann::json& doc, const char* key) {
    std::vector<std::string> names;
    if (doc.is_object() && doc.contains(key) && doc[key].is_array())
        for (const nlohmann::json& name : doc[key])
            if (name.is_string())
                names.push_back(name.get<std::string>());
    return names;
}

// The .glb file's bytes with its JSON chunk replaced.
std::string with_json_chunk(const std::string& bytes, std::string json) {
    while (json.size() % 4)
        json += ' ';
    size_t rest = std::min<size_t>(20 + static_cast<size_t>(read_u32(bytes, 12)), bytes.size());
    std::string out = bytes.substr(0, 12);
    auto put_u32 = [&out](size_t at, uint32_t v) {
        for (int b = 0; b < 4; ++b)
            out[at + b] = static_cast<char>(v >> (8 * b));
    };
    out += bytes.substr(12, 8);
    put_u32(12, static_cast<uint32_t>(json.size()));
    out += json;
    out.append(bytes, rest, std::string::npos);
    put_u32(8, static_cast<uint32_t>(out.size()));
    return out;
}

// The file's JSON, of a .gltf file or a .glb file's JSON chunk, checked for
// its nesting and parsed.
nlohmann::json gltf_json(const std::string& bytes) {
    std::pair<const char*, size_t> json = json_text(bytes, bytes.compare(0, 4, "glTF") == 0);
    if (json_nesting(json.first, json.second) > max_json_nesting)
        refuse("nests its JSON deeper than " + std::to_string(max_json_nesting) + " levels");
    return parse_gltf_json(json.first, json.second);
}

// The parser's first complaint, on one line: it may quote the file.
std::string parser_message(const std::string& err) {
    const std::string first = err.substr(0, err.find('\n'));
    if (first.empty())
        return "is not a glTF 2.0 file";
    return first.size() > kMostParserMessage ? first.substr(0, kMostParserMessage) + "..." : first;
}

}  // namespace

std::string read_gltf_file(const std::string& path) {
    const std::string why = not_a_file(path);
    if (!why.empty())
        refuse(why);
    std::vector<unsigned char> bytes;
    if (!read_bytes(path, &bytes))
        refuse("cannot be read");
    // tinygltf takes the length as an unsigned int.
    if (bytes.size() > std::numeric_limits<unsigned int>::max())
        refuse("is too large to load (" + std::to_string(bytes.size()) + " bytes)");
    return std::string(bytes.begin(), bytes.end());
}

void parse_gltf_materials(const std::string& bytes, tinygltf::Model* model) {
    const nlohmann::json doc = gltf_json(bytes);
    std::vector<std::string> required = names_in(doc, "extensionsRequired");
    required.erase(std::remove_if(required.begin(), required.end(), compresses_meshes),
                   required.end());
    check_required_extensions(required);
    check_gltf_asset(doc);
    nlohmann::json materials_only = {{"asset", doc["asset"]}};
    if (doc.contains("materials"))
        materials_only["materials"] = doc["materials"];
    const std::string text = materials_only.dump();
    tinygltf::TinyGLTF gltf;
    // No file is read: the callbacks refuse every one.
    FolderAccess none;
    gltf.SetFsCallbacks({[](const std::string&, void*) { return false; }, expand_nothing,
                         read_whole_file, write_nothing, &none});
    std::string err, warn;
    if (!gltf.LoadASCIIFromString(model, &err, &warn, text.data(),
                                  static_cast<unsigned int>(text.size()), ""))
        refuse(parser_message(err));
}

// A URI as the parser hands it to the file callbacks: %XX decoded.
std::string percent_decoded(const std::string& uri) {
    std::string text;
    for (size_t i = 0; i < uri.size(); ++i) {
        if (uri[i] == '%' && i + 2 < uri.size() &&
            std::isxdigit(static_cast<unsigned char>(uri[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(uri[i + 2]))) {
            text += static_cast<char>(std::stoi(uri.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            text += uri[i];
        }
    }
    return text;
}

// The element whose URI names `relative` ("buffer 2 ", "image 0 "), so that a
// refusal of the file it names says which; empty when none does.
std::string uri_owner(const nlohmann::json& doc, const std::string& relative) {
    for (const char* kind : {"buffers", "images"}) {
        const auto list = doc.find(kind);
        if (list == doc.end() || !list->is_array())
            continue;
        for (size_t i = 0; i < list->size(); ++i) {
            const auto uri = (*list)[i].find("uri");
            if (uri != (*list)[i].end() && uri->is_string() &&
                percent_decoded(uri->get<std::string>()) == relative)
                return std::string(kind, std::strlen(kind) - 1) + " " + std::to_string(i) + " ";
        }
    }
    return "";
}

void parse_gltf(const std::string& bytes, const std::string& path, tinygltf::Model* model,
                std::vector<std::string>* files_read) {
    bool binary = bytes.compare(0, 4, "glTF") == 0;
    std::pair<const char*, size_t> json = json_text(bytes, binary);
    const nlohmann::json doc = gltf_json(bytes);
    check_required_extensions(names_in(doc, "extensionsRequired"));
    check_gltf_document(doc);
    std::vector<std::string> used = names_in(doc, "extensionsUsed");
    std::string readable;  // the bytes the parser reads, when they differ
    if (draco_decoder_built &&
        std::find(used.begin(), used.end(), "KHR_draco_mesh_compression") != used.end()) {
        std::string text = without_compressed_indices(std::string(json.first, json.second));
        readable = binary ? with_json_chunk(bytes, text) : text;
    }
    const std::string& input = readable.empty() ? bytes : readable;

    // The folder ends in '/', so that tinygltf joins a URI to it as prefix + URI.
    size_t slash = path.find_last_of("/\\");
    FolderAccess access;
    access.read = files_read;
    access.prefix = slash == std::string::npos ? "./" : path.substr(0, slash + 1);
    if (access.prefix.back() != '/')
        access.prefix += '/';
    const std::string& base_dir = access.prefix;

    tinygltf::TinyGLTF gltf;
    gltf.SetFsCallbacks({file_exists, expand_nothing, read_whole_file, write_nothing, &access});
    gltf.SetImageLoader(keep_image_undecoded, nullptr);
    std::string err, warn;
    bool loaded =
        binary ? gltf.LoadBinaryFromMemory(model, &err, &warn,
                                           reinterpret_cast<const unsigned char*>(input.data()),
                                           static_cast<unsigned int>(input.size()), base_dir)
               : gltf.LoadASCIIFromString(model, &err, &warn, input.data(),
                                          static_cast<unsigned int>(input.size()), base_dir);
    if (!access.refused.empty())
        refuse(uri_owner(doc, access.refused) + "refers to " + quoted_input(access.refused) +
               ", which is not a data: URI or a relative path inside the file's folder");
    if (!access.unreadable.empty())
        refuse(uri_owner(doc, access.unreadable) + "refers to " + quoted_input(access.unreadable) +
               ", which " + access.unreadable_why);
    if (!loaded)
        refuse(parser_message(err));
}
