// SPDX-License-Identifier: Apache-2.0
// The glTF loader: tinygltf parses the file, this file checks everything it
// uses (indices, offsets, counts, numbers) before use, and turns the default
// scene into the host's records.
#include "caustics/gltf_loader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <new>
#include <sstream>
#include <vector>

// The parser is compiled here, from Debian's header, with the system's JSON
// header. It touches no file itself (the callbacks below do), and decodes no
// image: only base colour factors are used.
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_FS
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#include <tiny_gltf.h>

#include "glass/angle.h"

namespace {

// Deeper JSON than any glTF file needs; tinygltf copies extensions and extras
// recursively, so a hostile file could otherwise exhaust the stack.
constexpr int max_json_nesting = 64;

// A quarter of the address space for the triangles: on a 32-bit machine the
// photon map, the BVH and the picture need the rest.
constexpr uint64_t max_triangles = (std::numeric_limits<size_t>::max() / 4) / sizeof(Triangle);

// The default camera's field of view, and where it and the default light
// stand: the camera in front of the scene and above it, the light overhead.
constexpr double default_yfov = 0.8;
// The unit direction from the scene's centre to the camera, about (0, 0.447, 0.894), which is some
// 27 degrees above the horizontal. It must not be vertical, because default_camera takes its up
// vector from the y axis.
const Vec3 default_camera_direction = normalize(Vec3{0.0, 0.5, 1.0});
constexpr double default_light_height = 3.0;  // in bounding-sphere radii above the centre
// The illuminance the default light gives at the scene's centre, the built-in
// scenes' order of magnitude.
constexpr double default_light_illuminance_lux = 1000.0;

// What went wrong, for the message "FILE: what".
struct Refusal {
    std::string what;
};

// Leaves by exception from any depth. load() catches it, puts the path before the text and empties
// the scene, so code after a check can rely on what was checked.
[[noreturn]] void refuse(const std::string& what) {
    throw Refusal{what};
}

// A stream's default format keeps round numbers short in messages: 1 gives "1", where
// std::to_string would give "1.000000".
std::string str(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// ---- Reading only what lies inside the file's folder ----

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
    // The bound is inclusive so that the empty step after a trailing slash is looked at too. The
    // loop still ends, because start moves past the size once the last step is done.
    while (start <= relative.size()) {
        size_t end = relative.find_first_of("/\\", start);
        if (end == std::string::npos)
            end = relative.size();
        // Whole steps are compared, not substrings: "a/../b" is refused at its second step, while
        // a file named "..b" passes.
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
};

// The part of path after the folder, or false if it is not under the folder
// or leaves it (noted in access->refused).
bool inside(const std::string& path, FolderAccess* access, std::string* relative) {
    // A path outside the folder is only reported as not found, without noting it as refused: the
    // loader may try other places by itself, and that is no fault of the scene file.
    if (path.compare(0, access->prefix.size(), access->prefix) != 0)
        return false;
    *relative = path.substr(access->prefix.size());
    if (stays_inside_folder(*relative))
        return true;
    // Only the first refused URI is kept. parse() reads it once the loader has returned.
    if (access->refused.empty())
        access->refused = *relative;
    return false;
}

// Opens the file to learn whether it can be read. A refused path looks like a missing file to the
// loader.
bool file_exists(const std::string& path, void* user) {
    std::string relative;
    if (!inside(path, static_cast<FolderAccess*>(user), &relative))
        return false;
    return std::ifstream(path, std::ios::binary).good();
}

// Hands the name back unchanged, so that the path checked by inside() is the very path that gets
// opened.
std::string expand_nothing(const std::string& path, void*) {
    return path;
}

// The whole of a file, or false if it cannot be read.
bool read_bytes(const std::string& path, std::vector<unsigned char>* out) {
    // Opened at its end, so that tellg gives the size. If the file could not be opened, tellg
    // gives -1, which the next test catches before the size is cast to an unsigned type.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::streamoff size = in.tellg();
    if (!in || size < 0 || static_cast<uint64_t>(size) > std::numeric_limits<size_t>::max() / 2)
        return false;
    out->resize(static_cast<size_t>(size));
    // Back to the start, since the stream still stands at the end and would have nothing left to
    // read.
    in.seekg(0);
    // An empty file counts as read. A short read makes the stream false, and so the result.
    return size == 0 || in.read(reinterpret_cast<char*>(out->data()), size);
}

// Checks the path again itself and does not count on file_exists having been called first.
bool read_whole_file(std::vector<unsigned char>* out, std::string* err, const std::string& path,
                     void* user) {
    std::string relative;
    if (!inside(path, static_cast<FolderAccess*>(user), &relative)) {
        *err = "outside the glTF file's folder";
        return false;
    }
    if (!read_bytes(path, out)) {
        *err = "cannot be read";
        return false;
    }
    return true;
}

// Reports failure for every write, since loading a scene has nothing to write.
bool write_nothing(std::string*, const std::string&, const std::vector<unsigned char>&, void*) {
    return false;
}

// Reports success without looking at the bytes, so that a scene with textures still loads although
// its images are not used.
bool keep_image_undecoded(tinygltf::Image*, const int, std::string*, std::string*, int, int,
                          const unsigned char*, int, void*) {
    return true;
}

// ---- The file itself ----

std::string read_file(const std::string& path) {
    std::vector<unsigned char> bytes;
    if (!read_bytes(path, &bytes))
        refuse("cannot be read");
    // tinygltf takes the length as an unsigned int.
    if (bytes.size() > std::numeric_limits<unsigned int>::max())
        refuse("is too large to load (" + std::to_string(bytes.size()) + " bytes)");
    return std::string(bytes.begin(), bytes.end());
}

// The deepest nesting of arrays and objects in JSON text, strings skipped.
int json_nesting(const char* text, size_t size) {
    int depth = 0, deepest = 0;
    bool in_string = false;
    for (size_t i = 0; i < size; ++i) {
        char c = text[i];
        // Brackets inside a string are text, not nesting. The backslash case steps over the
        // escaped character, so an escaped quote does not end the string: {"a":"[\"["} has a depth
        // of 1.
        if (in_string) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                in_string = false;
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            // The greatest depth is kept, since balanced text is back at 0 by its end.
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

// Puts a little-endian number together from its highest byte down, whatever the machine's own byte
// order: the bytes 20 01 00 00 (hexadecimal) give 288. The caller makes sure that four bytes exist
// at `at`.
uint32_t read_u32(const std::string& bytes, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

// Has to run before the bytes are given to tinygltf, because it is there that deep nesting would
// use up the stack. It only measures depth; whether the JSON is well formed is left to the parser.
void check_json_nesting(const std::string& bytes, bool binary) {
    const char* json = bytes.data();
    size_t size = bytes.size();
    if (binary) {
        // header (magic, version, length), then the JSON chunk's length and type
        if (bytes.size() < 20)
            refuse("is too short for a .glb file");
        // The chunk's length is the file's own claim, so it is cut to what follows the 20 bytes: a
        // file of 100 bytes that claims a chunk of 500 has 80 scanned.
        size = std::min<size_t>(read_u32(bytes, 12), bytes.size() - 20);
        json += 20;
    }
    if (json_nesting(json, size) > max_json_nesting)
        refuse("nests its JSON deeper than " + std::to_string(max_json_nesting) + " levels");
}

// Only extensions that a file requires are compared with this list. One that it merely uses does
// not stop the load.
const std::vector<std::string> supported_extensions = {
    "KHR_lights_punctual", "KHR_materials_transmission", "KHR_materials_ior",
    "KHR_materials_dispersion"};

// Fills the model or refuses. The order matters: nesting is measured before the parser runs, then
// refused URIs are reported, then the parser's own errors, and last the required extensions, which
// are known only once the model is loaded.
void parse(const std::string& bytes, const std::string& path, tinygltf::Model* model) {
    // The first four bytes decide between .glb and JSON, not the file's name. Fewer than four
    // bytes compare as different and go to the JSON parser.
    bool binary = bytes.compare(0, 4, "glTF") == 0;
    check_json_nesting(bytes, binary);

    // The folder ends in '/', so that tinygltf joins a URI to it as prefix + URI.
    size_t slash = path.find_last_of("/\\");
    FolderAccess access;
    // "scenes/a.gltf" gives "scenes/", and a bare "a.gltf" gives "./", so the prefix is not empty
    // and its last character can be read below.
    access.prefix = slash == std::string::npos ? "./" : path.substr(0, slash + 1);
    // A path split at a backslash gets its '/' here. inside() compares each path with exactly this
    // text, so the prefix and the folder given to the loader must be the same string.
    if (access.prefix.back() != '/')
        access.prefix += '/';
    const std::string& base_dir = access.prefix;

    tinygltf::TinyGLTF gltf;
    // The callbacks keep a pointer to `access`, so it has to live as long as the loader uses them.
    gltf.SetFsCallbacks({file_exists, expand_nothing, read_whole_file, write_nothing, &access});
    gltf.SetImageLoader(keep_image_undecoded, nullptr);
    std::string err, warn;
    bool loaded =
        binary ? gltf.LoadBinaryFromMemory(model, &err, &warn,
                                           reinterpret_cast<const unsigned char*>(bytes.data()),
                                           static_cast<unsigned int>(bytes.size()), base_dir)
               : gltf.LoadASCIIFromString(model, &err, &warn, bytes.data(),
                                          static_cast<unsigned int>(bytes.size()), base_dir);
    // Tested before `loaded`, so that the message names the URI rather than the parser's own
    // complaint, and so that a load which succeeded in spite of a refused URI is refused as well.
    if (!access.refused.empty())
        refuse("refers to \"" + access.refused +
               "\", which is not a data: URI or a relative path inside the file's folder");
    if (!loaded) {
        // The parser's messages may end in line breaks or spaces, which would break up the
        // one-line message that load() builds.
        while (!err.empty() && (err.back() == '\n' || err.back() == ' '))
            err.pop_back();
        refuse(err.empty() ? std::string("is not a glTF 2.0 file") : err);
    }
    for (const std::string& name : model->extensionsRequired)
        if (std::find(supported_extensions.begin(), supported_extensions.end(), name) ==
            supported_extensions.end())
            refuse("requires the extension " + name + ", which is not supported");
}

// ---- Transforms ----

// A column-major 4x4 matrix, as glTF writes it: m[column * 4 + row].
struct Mat4 {
    // Starts as the identity. local_matrix relies on this for the parts a node leaves out, and
    // place_nodes for the world above the roots.
    double m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

// The product applies b first and then a, so a parent's world matrix goes on the left and the
// child's local one on the right.
Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 c;
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k)
                sum += a.m[k * 4 + row] * b.m[col * 4 + k];
            c.m[col * 4 + row] = sum;
        }
    return c;
}

// Reads the upper three rows only: the bottom row is taken to be 0 0 0 1, and there is no division
// by w.
Vec3 transform_point(const Mat4& a, Vec3 p) {
    return {a.m[0] * p.x + a.m[4] * p.y + a.m[8] * p.z + a.m[12],
            a.m[1] * p.x + a.m[5] * p.y + a.m[9] * p.z + a.m[13],
            a.m[2] * p.x + a.m[6] * p.y + a.m[10] * p.z + a.m[14]};
}

// Leaves out the translation, since a direction has no place. The result keeps the node's scale,
// so callers that need a unit vector must normalize it.
Vec3 transform_direction(const Mat4& a, Vec3 d) {
    return {a.m[0] * d.x + a.m[4] * d.y + a.m[8] * d.z, a.m[1] * d.x + a.m[5] * d.y + a.m[9] * d.z,
            a.m[2] * d.x + a.m[6] * d.y + a.m[10] * d.z};
}

// The 3x3 part's cofactor matrix, which is its inverse transpose times its
// determinant: normals transform by it, the determinant's sign restored.
struct NormalTransform {
    Vec3 row[3];
    double det;
};

// No division by the determinant takes place, so a node that flattens its mesh still gives usable
// normals. Scaling x by 2 yields rows (1,0,0), (0,2,0) and (0,0,2): the normal (1,1,0) becomes
// (1,2,0), which is again at right angles to the stretched surface.
NormalTransform normal_transform(const Mat4& a) {
    Vec3 c0{a.m[0], a.m[1], a.m[2]}, c1{a.m[4], a.m[5], a.m[6]}, c2{a.m[8], a.m[9], a.m[10]};
    // cof * n = n.x (c1 x c2) + n.y (c2 x c0) + n.z (c0 x c1)
    NormalTransform t;
    Vec3 a0 = cross(c1, c2), a1 = cross(c2, c0), a2 = cross(c0, c1);
    // The three cross products are the matrix's columns. They are stored turned into rows, so that
    // transforming a normal is three dot products.
    t.row[0] = {a0.x, a1.x, a2.x};
    t.row[1] = {a0.y, a1.y, a2.y};
    t.row[2] = {a0.z, a1.z, a2.z};
    t.det = dot(c0, a0);
    return t;
}

// The result is not of unit length. For a mirroring node the cofactors carry the determinant's
// minus sign, which is undone here: with x scaled by -1, (0,0,1) first becomes (0,0,-1) and then
// (0,0,1) again, as a mirror in x should leave it.
Vec3 transform_normal(const NormalTransform& t, Vec3 n) {
    Vec3 v{dot(t.row[0], n), dot(t.row[1], n), dot(t.row[2], n)};
    return t.det < 0.0 ? -v : v;
}

bool all_finite(const std::vector<double>& v) {
    return std::all_of(v.begin(), v.end(), [](double x) { return std::isfinite(x); });
}

// A matrix takes precedence over translation, rotation and scale. Sizes are checked first because
// the loops below read 3 or 4 entries without looking, and an absent part keeps its identity
// matrix.
Mat4 local_matrix(const tinygltf::Node& node, int index) {
    std::string name = "node " + std::to_string(index);
    Mat4 result;
    if (!node.matrix.empty()) {
        if (node.matrix.size() != 16 || !all_finite(node.matrix))
            refuse(name + " has a matrix that is not 16 finite numbers");
        std::copy(node.matrix.begin(), node.matrix.end(), result.m);
        return result;
    }
    if ((!node.translation.empty() && node.translation.size() != 3) ||
        (!node.rotation.empty() && node.rotation.size() != 4) ||
        (!node.scale.empty() && node.scale.size() != 3) || !all_finite(node.translation) ||
        !all_finite(node.rotation) || !all_finite(node.scale))
        refuse(name + " has a translation, rotation or scale of the wrong size or not finite");
    Mat4 t, r, s;
    if (!node.translation.empty())
        for (int i = 0; i < 3; ++i)
            t.m[12 + i] = node.translation[i];
    // Entries 0, 5 and 10 are the diagonal; the translation above fills the last column, entries
    // 12 to 14.
    if (!node.scale.empty())
        for (int i = 0; i < 3; ++i)
            s.m[i * 5] = node.scale[i];
    if (!node.rotation.empty()) {
        double x = node.rotation[0], y = node.rotation[1], z = node.rotation[2],
               w = node.rotation[3];
        // The quaternion is divided by its own length, so that a rounded one does not scale the
        // mesh. A length of 0, or one that overflows, has no direction to keep and is refused.
        double norm = std::sqrt(x * x + y * y + z * z + w * w);
        if (!(norm > 0.0) || !std::isfinite(norm))
            refuse(name + " has a rotation that is not a unit quaternion");
        x /= norm, y /= norm, z /= norm, w /= norm;
        // Written column by column, so each group of four is where one axis goes. For a quarter
        // turn about z, with z and w both 0.7071, the first column is (0,1,0): x turns to y.
        double rm[16] = {1 - 2 * (y * y + z * z),
                         2 * (x * y + z * w),
                         2 * (x * z - y * w),
                         0,
                         2 * (x * y - z * w),
                         1 - 2 * (x * x + z * z),
                         2 * (y * z + x * w),
                         0,
                         2 * (x * z + y * w),
                         2 * (y * z - x * w),
                         1 - 2 * (x * x + y * y),
                         0,
                         0,
                         0,
                         0,
                         1};
        std::copy(rm, rm + 16, r.m);
    }
    // Scale applies first, then rotation, then translation. With a scale of 2, a quarter turn
    // about z and a shift of 5 along x, the point (1,0,0) goes to (2,0,0), (0,2,0) and finally
    // (5,2,0).
    return t * r * s;
}

// ---- The node hierarchy ----

struct PlacedNode {
    int index;
    // Takes the node's own coordinates to the scene's. On the walk's stack it is still the
    // parent's matrix, and in the returned list the node's own.
    Mat4 world;
};

// The default scene's nodes in depth-first order with their world matrices.
// The walk keeps its own stack, so a deep hierarchy cannot exhaust the
// program's; a node reached twice means the hierarchy is not a tree.
std::vector<PlacedNode> place_nodes(const tinygltf::Model& model) {
    size_t count = model.nodes.size();
    // Every root and child index passes through here before it indexes a vector, and `where` tells
    // the user which part of the file named it.
    auto check_node = [&](int index, const std::string& where) {
        if (index < 0 || static_cast<size_t>(index) >= count)
            refuse(where + " names node " + std::to_string(index) + ", which does not exist");
    };
    std::vector<int> roots;
    if (!model.scenes.empty()) {
        // A negative default scene means that the file names none, and the first scene is taken.
        int scene = model.defaultScene < 0 ? 0 : model.defaultScene;
        if (static_cast<size_t>(scene) >= model.scenes.size())
            refuse("its default scene " + std::to_string(scene) + " does not exist");
        roots = model.scenes[scene].nodes;
        for (int root : roots)
            check_node(root, "scene " + std::to_string(scene));
    } else {
        // No scene: every node that is nobody's child.
        std::vector<bool> is_child(count, false);
        for (size_t i = 0; i < count; ++i)
            for (int child : model.nodes[i].children) {
                check_node(child, "node " + std::to_string(i));
                is_child[child] = true;
            }
        for (size_t i = 0; i < count; ++i)
            if (!is_child[i])
                roots.push_back(static_cast<int>(i));
    }

    std::vector<PlacedNode> placed;
    std::vector<bool> seen(count, false);
    std::vector<PlacedNode> stack;
    // Pushed in reverse, so that the first root is popped first: roots 0 and 3 are pushed as 3, 0
    // and visited as 0, 3. The children below are pushed the same way.
    for (auto root = roots.rbegin(); root != roots.rend(); ++root)
        stack.push_back({*root, Mat4()});
    while (!stack.empty()) {
        // A copy, because pop_back ends the element's life and later pushes may move the rest of
        // the stack.
        PlacedNode parent = stack.back();
        stack.pop_back();
        // This also ends the walk on a cycle: no node is expanded twice, so the loop must come to
        // an end.
        if (seen[parent.index])
            refuse("node " + std::to_string(parent.index) +
                   " is reached twice: the node hierarchy is not a tree");
        seen[parent.index] = true;
        const tinygltf::Node& node = model.nodes[parent.index];
        PlacedNode here{parent.index, parent.world * local_matrix(node, parent.index)};
        placed.push_back(here);
        for (auto child = node.children.rbegin(); child != node.children.rend(); ++child) {
            check_node(*child, "node " + std::to_string(here.index));
            stack.push_back({*child, here.world});
        }
    }
    return placed;
}

// ---- Accessors ----

// An accessor's elements, every byte of them checked to lie in its buffer.
struct Elements {
    // Points into the model's own buffer without owning it, so the model must outlive this record
    // and stay unchanged.
    const unsigned char* data = nullptr;
    size_t count = 0;
    size_t stride = 0;
    int component_type = 0;
};

// The size in bytes, or 0 for a type that glTF meshes do not use here. elements() has compared the
// type with its caller's list before it asks.
size_t component_size(int component_type) {
    switch (component_type) {
        case TINYGLTF_COMPONENT_TYPE_BYTE:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return 1;
        case TINYGLTF_COMPONENT_TYPE_SHORT:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
            return 2;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
        case TINYGLTF_COMPONENT_TYPE_FLOAT:
            return 4;
        default:
            return 0;
    }
}

// Follows the chain from accessor to buffer view to buffer, checking each index before it is used
// and each range against the one that holds it. Later reads through vec3_at and index_at do no
// checking of their own. `type` is either VEC3 or SCALAR, the two whose sizes are worked out
// below.
Elements elements(const tinygltf::Model& model, int index, const std::string& what, int type,
                  const std::vector<int>& component_types) {
    std::string name = what + " (accessor " + std::to_string(index) + ")";
    if (index < 0 || static_cast<size_t>(index) >= model.accessors.size())
        refuse(what + " names accessor " + std::to_string(index) + ", which does not exist");
    const tinygltf::Accessor& accessor = model.accessors[index];
    // A sparse accessor replaces some elements with values stored elsewhere, so reading only its
    // buffer view would give wrong vertices.
    if (accessor.sparse.isSparse)
        refuse(name + " is sparse, which is not supported");
    if (accessor.type != type ||
        std::find(component_types.begin(), component_types.end(), accessor.componentType) ==
            component_types.end() ||
        (accessor.normalized && accessor.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT))
        refuse(name + " has the wrong type or component type");
    if (accessor.normalized)
        refuse(name + " is normalized, which is not supported here");
    if (accessor.bufferView < 0 ||
        static_cast<size_t>(accessor.bufferView) >= model.bufferViews.size())
        refuse(name + " has no buffer view, or names one that does not exist");
    const tinygltf::BufferView& view = model.bufferViews[accessor.bufferView];
    if (view.buffer < 0 || static_cast<size_t>(view.buffer) >= model.buffers.size())
        refuse(name + "'s buffer view names a buffer that does not exist");
    const std::vector<unsigned char>& buffer = model.buffers[view.buffer].data;
    // Compared by subtraction, because offset plus length could wrap. The first test makes sure
    // that the subtraction does not go below 0.
    if (view.byteOffset > buffer.size() || view.byteLength > buffer.size() - view.byteOffset)
        refuse(name + "'s buffer view runs past the end of buffer " + std::to_string(view.buffer) +
               " (" + std::to_string(buffer.size()) + " bytes)");

    size_t element_size =
        component_size(accessor.componentType) * (type == TINYGLTF_TYPE_VEC3 ? 3 : 1);
    // A stride of 0 means tightly packed elements, 12 bytes apart for three floats.
    size_t stride = view.byteStride ? view.byteStride : element_size;
    if (stride < element_size)
        refuse(name + "'s buffer view's stride is shorter than an element");
    // The last element's end, in 64 bits so that nothing wraps (an element
    // takes at least a byte, so the count is bounded first).
    bool fits = accessor.byteOffset <= view.byteLength && accessor.count <= view.byteLength;
    // The last element needs only its own size, not a full stride: 4 positions of 12 bytes at a
    // stride of 16 take 3 * 16 + 12 = 60 bytes. An empty accessor has no last element, and count -
    // 1 would wrap, so it is left out.
    if (fits && accessor.count > 0)
        fits = static_cast<uint64_t>(accessor.byteOffset) +
                   static_cast<uint64_t>(accessor.count - 1) * stride + element_size <=
               view.byteLength;
    if (!fits)
        refuse(name + " runs past the end of its buffer view (" + std::to_string(view.byteLength) +
               " bytes)");
    Elements e;
    e.data = buffer.data() + view.byteOffset + accessor.byteOffset;
    e.count = accessor.count;
    e.stride = stride;
    e.component_type = accessor.componentType;
    return e;
}

// Copied with memcpy, as the file's offsets need not be aligned for a float. The caller keeps i
// below the count and passes an accessor of three floats.
Vec3 vec3_at(const Elements& e, size_t i) {
    float v[3];
    std::memcpy(v, e.data + i * e.stride, sizeof v);
    return {v[0], v[1], v[2]};
}

// Widens any of the three index types to 32 bits. primitive_data admits no others, so the default
// case is the unsigned int.
uint32_t index_at(const Elements& e, size_t i) {
    const unsigned char* p = e.data + i * e.stride;
    switch (e.component_type) {
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return p[0];
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            uint16_t v;
            std::memcpy(&v, p, sizeof v);
            return v;
        }
        default: {
            uint32_t v;
            std::memcpy(&v, p, sizeof v);
            return v;
        }
    }
}

// ---- Meshes ----

const char* mode_name(int mode) {
    switch (mode) {
        case TINYGLTF_MODE_POINTS:
            return "points";
        case TINYGLTF_MODE_LINE:
            return "lines";
        case TINYGLTF_MODE_LINE_LOOP:
            return "line loops";
        case TINYGLTF_MODE_LINE_STRIP:
            return "line strips";
        case TINYGLTF_MODE_TRIANGLE_STRIP:
            return "triangle strips";
        case TINYGLTF_MODE_TRIANGLE_FAN:
            return "triangle fans";
        default:
            return nullptr;
    }
}

// One primitive's checked accessors.
struct PrimitiveData {
    Elements positions, normals, indices;
    // While a flag is false, its Elements record is empty with a null pointer and must not be
    // read.
    bool has_normals = false, indexed = false;
    size_t triangle_count = 0;
    uint32_t material = 0;
};

// Checks everything about a primitive that does not depend on the node placing it, so that
// add_triangles can read indices and vertices without tests. The mesh index must already be valid.
PrimitiveData primitive_data(const tinygltf::Model& model, int mesh_index, size_t primitive_index,
                             uint32_t default_material) {
    const tinygltf::Primitive& primitive = model.meshes[mesh_index].primitives[primitive_index];
    std::string name =
        "mesh " + std::to_string(mesh_index) + " primitive " + std::to_string(primitive_index);
    if (primitive.mode != TINYGLTF_MODE_TRIANGLES) {
        const char* mode = mode_name(primitive.mode);
        refuse(name + " is " + (mode ? mode : "of unknown mode " + std::to_string(primitive.mode)) +
               ": only triangles are supported");
    }
    auto attribute = [&](const char* key) {
        auto it = primitive.attributes.find(key);
        return it == primitive.attributes.end() ? -1 : it->second;
    };
    PrimitiveData d;
    int position = attribute("POSITION");
    if (position < 0)
        refuse(name + " has no POSITION");
    d.positions = elements(model, position, name + " POSITION", TINYGLTF_TYPE_VEC3,
                           {TINYGLTF_COMPONENT_TYPE_FLOAT});
    int normal = attribute("NORMAL");
    // A NORMAL that is present with a negative index goes on to elements() and is refused there,
    // rather than passing for a mesh without normals.
    if (normal >= 0 || primitive.attributes.count("NORMAL")) {
        d.normals = elements(model, normal, name + " NORMAL", TINYGLTF_TYPE_VEC3,
                             {TINYGLTF_COMPONENT_TYPE_FLOAT});
        // One vertex index serves both positions and normals, so a shorter list would be read past
        // its end.
        if (d.normals.count != d.positions.count)
            refuse(name + " has " + std::to_string(d.normals.count) + " normals for " +
                   std::to_string(d.positions.count) + " positions");
        d.has_normals = true;
    }
    // Without indices, each three positions in a row make a triangle; with them, each three
    // indices do. So 36 indices over 8 positions are 12 triangles.
    size_t corners = d.positions.count;
    if (primitive.indices >= 0) {
        d.indices =
            elements(model, primitive.indices, name + " indices", TINYGLTF_TYPE_SCALAR,
                     {TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT,
                      TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT});
        d.indexed = true;
        corners = d.indices.count;
        // With 4 positions the indices 0 to 3 pass and 4 is refused. Reading them all here costs a
        // second pass, but nothing is stored from a bad primitive.
        for (size_t i = 0; i < d.indices.count; ++i)
            if (index_at(d.indices, i) >= d.positions.count)
                refuse(name + " has index " + std::to_string(index_at(d.indices, i)) +
                       " out of range (" + std::to_string(d.positions.count) + " positions)");
    }
    if (corners % 3 != 0)
        refuse(name + " has " + std::to_string(corners) + " corners, not a multiple of 3");
    d.triangle_count = corners / 3;

    if (primitive.material < 0) {
        // One past the file's last material, where build_scene adds the default one after its
        // walk.
        d.material = default_material;
    } else {
        if (static_cast<size_t>(primitive.material) >= model.materials.size())
            refuse(name + " names material " + std::to_string(primitive.material) +
                   ", which does not exist");
        d.material = static_cast<uint32_t>(primitive.material);
    }
    // Covers all vertices, including those that no index uses. One non-finite number would
    // otherwise spread into the scene's bounds and so into the default camera and light.
    for (size_t i = 0; i < d.positions.count; ++i) {
        Vec3 p = vec3_at(d.positions, i);
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            refuse(name + " has a non-finite position (vertex " + std::to_string(i) + ")");
        if (d.has_normals) {
            Vec3 n = vec3_at(d.normals, i);
            if (!std::isfinite(n.x) || !std::isfinite(n.y) || !std::isfinite(n.z))
                refuse(name + " has a non-finite normal (vertex " + std::to_string(i) + ")");
        }
    }
    return d;
}

bool finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Appends one placed primitive's triangles. A triangle of no area is left
// out: no ray hits it and it has no normal.
void add_triangles(const PrimitiveData& d, const Mat4& world, int node_index,
                   std::vector<Triangle>* triangles) {
    NormalTransform to_world = normal_transform(world);
    for (size_t t = 0; t < d.triangle_count; ++t) {
        Vec3 local[3], normal[3];
        for (int k = 0; k < 3; ++k) {
            // Without indices the corners follow one another: triangle 2 takes vertices 6, 7 and
            // 8.
            size_t v = d.indexed ? index_at(d.indices, 3 * t + k) : 3 * t + k;
            local[k] = vec3_at(d.positions, v);
            normal[k] = d.has_normals ? vec3_at(d.normals, v) : Vec3{};
        }
        Triangle tri;
        tri.material = d.material;
        for (int k = 0; k < 3; ++k)
            tri.p[k] = transform_point(world, local[k]);
        // Finite numbers can still overflow when multiplied by a large transform, so the placed
        // positions are tested again.
        if (!finite(tri.p[0]) || !finite(tri.p[1]) || !finite(tri.p[2]))
            refuse("node " + std::to_string(node_index) +
                   "'s transform takes a position out of range");
        // Taken from the local edges and then transformed as a normal, so that a mirroring node
        // does not turn it to the other side, as a cross product of the placed edges would.
        Vec3 face = transform_normal(to_world, cross(local[1] - local[0], local[2] - local[0]));
        double face_length = length(face);
        // Also drops triangles that the node's own scale has flattened to a line or point. It
        // comes before the division by face_length below.
        if (!(face_length > 0.0) || !std::isfinite(face_length))
            continue;
        for (int k = 0; k < 3; ++k) {
            Vec3 n = transform_normal(to_world, normal[k]);
            double n_length = length(n);
            // A normal of no length falls back to the face's. Meshes without normals take this way
            // at every corner, as theirs were set to zero above, and so come out flat shaded.
            tri.n[k] = n_length > 0.0 && std::isfinite(n_length) ? n * (1.0 / n_length)
                                                                 : face * (1.0 / face_length);
        }
        triangles->push_back(tri);
    }
}

// ---- Materials ----

// An extension's number, its default when absent; refused if not a finite
// number at least `minimum`.
double extension_number(const tinygltf::ExtensionMap& extensions, const char* extension,
                        const char* key, double fallback, double minimum,
                        const std::string& owner) {
    auto it = extensions.find(extension);
    if (it == extensions.end() || !it->second.Has(key))
        return fallback;
    const tinygltf::Value& v = it->second.Get(key);
    // Anything but a number becomes NaN, so that the one test below refuses wrong types and
    // non-finite values alike.
    double x = v.IsNumber() ? v.GetNumberAsDouble() : std::nan("");
    if (!std::isfinite(x) || x < minimum)
        refuse(owner + " has " + extension + " " + key + " that is not a number of at least " +
               str(minimum));
    return x;
}

// Takes the base colour and the three supported material extensions. Colour parts outside 0 to 1
// are refused rather than clamped.
Material material_from(const tinygltf::Material& m, size_t index) {
    Material out;
    out.name = m.name.empty() ? "material " + std::to_string(index) : m.name;
    std::string owner = "material " + std::to_string(index);
    const std::vector<double>& base = m.pbrMetallicRoughness.baseColorFactor;
    if (base.size() != 4 || !all_finite(base) ||
        std::any_of(base.begin(), base.end(), [](double c) { return c < 0.0 || c > 1.0; }))
        refuse(owner + " has a baseColorFactor that is not 4 numbers from 0 to 1");
    // The fourth number, alpha, is checked with the others but not kept.
    out.base_colour = {base[0], base[1], base[2]};
    double transmission = extension_number(m.extensions, "KHR_materials_transmission",
                                           "transmissionFactor", 0.0, 0.0, owner);
    // A switch rather than a blend: a transmission of 0.1 makes the material glass just as 1 does.
    out.glass = transmission > 0.0;
    out.ior = extension_number(m.extensions, "KHR_materials_ior", "ior", 1.5, 1.0, owner);
    out.dispersion =
        extension_number(m.extensions, "KHR_materials_dispersion", "dispersion", 0.0, 0.0, owner);
    return out;
}

// ---- Lights and camera ----

// The light a node places, or -1.
int node_light(const tinygltf::Model& model, const tinygltf::Node& node, int node_index) {
    auto it = node.extensions.find("KHR_lights_punctual");
    if (it == node.extensions.end())
        return -1;
    const tinygltf::Value& light = it->second.Get("light");
    // The index arrives as a double. A missing or non-numeric one becomes -1 and is refused below,
    // as 2.5 is by the floor test. All of this comes before the cast to int, which is undefined
    // for values out of range.
    double index = light.IsNumber() ? light.GetNumberAsDouble() : -1.0;
    if (!(index >= 0.0) || index != std::floor(index) ||
        index >= static_cast<double>(model.lights.size()))
        refuse("node " + std::to_string(node_index) + " names a light that does not exist");
    return static_cast<int>(index);
}

// Turns a file's light into the host's, placed by its node. One light named by several nodes gives
// one record for each.
Light light_from(const tinygltf::Light& l, int index, const Mat4& world) {
    std::string name = "light " + std::to_string(index);
    Light out;
    if (l.type == "directional")
        out.kind = LightKind::directional;
    else if (l.type == "spot")
        out.kind = LightKind::spot;
    else if (l.type == "point")
        out.kind = LightKind::point;
    else
        refuse(name + " is of type \"" + l.type +
               "\": only directional, spot and point are supported");
    // A light without a colour keeps the one that Light starts with.
    if (!l.color.empty()) {
        if (l.color.size() != 3 || !all_finite(l.color) ||
            std::any_of(l.color.begin(), l.color.end(),
                        [](double c) { return c < 0.0 || c > 1.0; }))
            refuse(name + " has a color that is not 3 numbers from 0 to 1");
        out.colour = {l.color[0], l.color[1], l.color[2]};
    }
    if (!std::isfinite(l.intensity) || l.intensity < 0.0)
        refuse(name + " has an intensity that is not a finite number of at least 0");
    out.intensity = l.intensity;
    if (!std::isfinite(l.range) || l.range < 0.0)
        refuse(name + " has a range that is not a positive number");
    out.range = l.range;
    if (out.kind == LightKind::spot) {
        // The angles are read for spots only. The comparisons are written so that a NaN fails
        // them, and equal cones are refused too.
        double inner = l.spot.innerConeAngle, outer = l.spot.outerConeAngle;
        if (!(inner >= 0.0 && inner < outer && outer <= kPi / 2))
            refuse(name + " has cone angles that are not 0 <= inner < outer <= pi/2");
        out.inner_cone = inner;
        out.outer_cone = outer;
    }
    out.position = transform_point(world, {0, 0, 0});
    // A glTF light shines along its node's negative z axis. The length is tested before
    // normalizing, so that a node scaled to nothing is refused instead of causing a division by
    // zero.
    Vec3 direction = transform_direction(world, {0, 0, -1});
    if (!finite(out.position) || !(length(direction) > 0.0) || !std::isfinite(length(direction)))
        refuse(name + "'s node places it nowhere or points it nowhere");
    out.direction = normalize(direction);
    return out;
}

// Only perspective cameras come here, as build_scene picks no others. An aspect ratio of 0 is
// accepted, since glTF lets a file leave it out.
Camera camera_from(const tinygltf::Camera& c, int index, const Mat4& world) {
    std::string name = "camera " + std::to_string(index);
    const tinygltf::PerspectiveCamera& p = c.perspective;
    if (!(p.yfov > 0.0 && p.yfov < kPi))
        refuse(name + " has a yfov that is not between 0 and pi");
    if (!(p.aspectRatio >= 0.0) || !std::isfinite(p.aspectRatio))
        refuse(name + " has an aspectRatio that is not a positive number");
    Camera out;
    out.yfov = p.yfov;
    out.aspect_ratio = p.aspectRatio;
    out.position = transform_point(world, {0, 0, 0});
    Vec3 forward = transform_direction(world, {0, 0, -1});
    Vec3 up = transform_direction(world, {0, 1, 0});
    // Takes the part along the view out of the up vector, so that the two are at right angles even
    // under a skewed node. With forward (0,0,-2) and up (0,1,-1) the factor is 2 / 4, which leaves
    // (0,1,0). If forward has no length this gives NaN, and the test of f refuses it.
    Vec3 upright = up - forward * (dot(up, forward) / dot(forward, forward));
    double f = length(forward), u = length(upright);
    // The limit on u is relative to f, so that an up vector practically parallel to the view is
    // refused whatever the node's scale.
    if (!finite(out.position) || !(f > 0.0) || !std::isfinite(f) || !(u > 1e-12 * f) ||
        !std::isfinite(u))
        refuse(name + "'s node gives it no position or no direction to look in");
    out.forward = forward * (1.0 / f);
    out.up = upright * (1.0 / u);
    return out;
}

// ---- Defaults that frame the scene ----

struct Bounds {
    Vec3 centre;
    double radius;
};

Bounds bounds_of(const std::vector<Triangle>& triangles) {
    double inf = std::numeric_limits<double>::infinity();
    // Starts inside out, so that the first point sets both corners.
    Vec3 lo{inf, inf, inf}, hi{-inf, -inf, -inf};
    for (const Triangle& t : triangles)
        for (const Vec3& p : t.p) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
    // With no triangles the corners are still infinite, so a unit sphere at the origin stands in,
    // and the default camera and light get finite places.
    if (triangles.empty())
        return {{0, 0, 0}, 1.0};
    // The sphere around the bounding box, half its diagonal: a box of 2 by 2 by 1 has a diagonal
    // of 3 and a radius of 1.5. It holds every vertex, though a smaller sphere might do.
    double radius = 0.5 * length(hi - lo);
    return {(lo + hi) * 0.5, radius > 0.0 ? radius : 1.0};
}

// In front of the scene and above it, its bounding sphere just inside the
// vertical field of view.
Camera default_camera(const Bounds& b) {
    Camera c;
    c.yfov = default_yfov;
    // The field of view's edge touches the sphere where the sine of half the angle is radius over
    // distance. At 0.4 radians the sine is about 0.389, so the camera stands some 2.57 radii away.
    c.position = b.centre + default_camera_direction * (b.radius / std::sin(default_yfov / 2));
    c.forward = -default_camera_direction;
    Vec3 up{0, 1, 0};
    // The y axis less its part along the view, so that up is at right angles to forward.
    c.up = normalize(up - c.forward * dot(up, c.forward));
    return c;
}

// A white spot overhead whose outer cone just holds the bounding sphere.
Light default_light(const Bounds& b) {
    Light l;
    l.kind = LightKind::spot;
    double distance = default_light_height * b.radius;
    l.position = b.centre + Vec3{0, distance, 0};
    l.direction = {0, -1, 0};
    // The same tangent rule as for the camera: from 3 radii away the sphere fills a half angle of
    // asin(1/3), about 19.5 degrees. The inner cone is three quarters of that.
    l.outer_cone = std::asin(1.0 / default_light_height);
    l.inner_cone = 0.75 * l.outer_cone;
    // Multiplied by the distance squared to cancel the falloff: with a radius of 2 the light
    // stands 6 above the centre, and an intensity of 36000 gives 1000 lux there.
    l.intensity = default_light_illuminance_lux * distance * distance;
    return l;
}

// ---- The whole scene ----

void build_scene(const tinygltf::Model& model, Scene* scene) {
    // Kept in the file's order, so that a primitive's material index is also its index in the
    // scene.
    for (size_t i = 0; i < model.materials.size(); ++i)
        scene->materials.push_back(material_from(model.materials[i], i));
    const uint32_t default_material = static_cast<uint32_t>(model.materials.size());

    std::vector<PlacedNode> nodes = place_nodes(model);

    // Every placed primitive checked, and the triangles counted, before any
    // is stored.
    struct Instance {
        // Points into `nodes`, which must not change size while the instances are in use.
        const PlacedNode* node;
        PrimitiveData data;
    };
    std::vector<Instance> instances;
    uint64_t triangle_count = 0;
    bool uses_default_material = false;
    int camera_index = -1;
    const PlacedNode* camera_node = nullptr;
    for (const PlacedNode& placed : nodes) {
        const tinygltf::Node& node = model.nodes[placed.index];
        std::string name = "node " + std::to_string(placed.index);
        if (node.skin >= 0)
            refuse(name + " is skinned, which is not supported");
        if (node.mesh >= 0) {
            if (static_cast<size_t>(node.mesh) >= model.meshes.size())
                refuse(name + " names mesh " + std::to_string(node.mesh) +
                       ", which does not exist");
            const tinygltf::Mesh& mesh = model.meshes[node.mesh];
            for (size_t p = 0; p < mesh.primitives.size(); ++p) {
                // Runs once per placement: a mesh placed by three nodes is checked and counted
                // three times, because its triangles are stored three times.
                PrimitiveData d = primitive_data(model, node.mesh, p, default_material);
                uses_default_material |= d.material == default_material;
                triangle_count += d.triangle_count;
                if (triangle_count > max_triangles)
                    refuse("has more triangles than this machine can hold (over " +
                           std::to_string(max_triangles) + ")");
                instances.push_back({&placed, d});
            }
        }
        int light = node_light(model, node, placed.index);
        if (light >= 0)
            scene->lights.push_back(light_from(model.lights[light], light, placed.world));
        if (node.camera >= 0) {
            if (static_cast<size_t>(node.camera) >= model.cameras.size())
                refuse(name + " names camera " + std::to_string(node.camera) +
                       ", which does not exist");
            // The file's first perspective camera: the lowest index any node places.
            if (model.cameras[node.camera].type == "perspective" &&
                (camera_index < 0 || node.camera < camera_index)) {
                // The comparison is strict, so when several nodes place the same camera, the first
                // in depth-first order keeps it.
                camera_index = node.camera;
                camera_node = &placed;
            }
        }
    }
    // Nothing has been added to the materials since default_material was set, so this one lands at
    // exactly that index. It is added only if a primitive needs it.
    if (uses_default_material) {
        Material m;
        m.name = "default material";
        scene->materials.push_back(m);
    }

    // An upper bound, since add_triangles leaves out those of no area.
    scene->triangles.reserve(static_cast<size_t>(triangle_count));
    for (const Instance& instance : instances)
        add_triangles(instance.data, instance.node->world, instance.node->index, &scene->triangles);

    // Needs all triangles in place, as the default camera and light are both framed by these
    // bounds.
    Bounds bounds = bounds_of(scene->triangles);
    if (camera_node) {
        scene->camera = camera_from(model.cameras[camera_index], camera_index, camera_node->world);
    } else {
        scene->camera = default_camera(bounds);
        scene->default_camera = true;
    }
    // A light of intensity 0 still counts as one: the default light is added only if no node
    // places a light at all.
    if (scene->lights.empty()) {
        scene->lights.push_back(default_light(bounds));
        scene->default_light = true;
    }
}

}  // namespace

namespace {

// Loads from the file's bytes, or from the file itself when bytes is null.
bool load(const std::string* bytes, const std::string& path, Scene* scene, std::string* error) {
    *scene = Scene();
    // Whatever fails below ends in one of the handlers, which set the message, and the scene is
    // then emptied again: the caller gets a whole scene or a blank one. bad_alloc has to be caught
    // before std::exception, its base class.
    try {
        tinygltf::Model model;
        parse(bytes ? *bytes : read_file(path), path, &model);
        build_scene(model, scene);
        // Set last, so only a scene that loaded completely carries its path.
        scene->source = path;
        return true;
    } catch (const Refusal& r) {
        *error = path + ": " + r.what;
    } catch (const std::bad_alloc&) {
        *error = path + ": needs more memory than this machine can give";
    } catch (const std::exception& e) {
        *error = path + ": " + e.what();
    }
    *scene = Scene();
    return false;
}

}  // namespace

bool load_gltf_scene(const std::string& path, Scene* scene, std::string* error) {
    return load(nullptr, path, scene, error);
}

// The path is needed even though the bytes are given: buffers in separate files are looked up in
// its folder, and error messages begin with it.
bool load_gltf_scene_from_bytes(const std::string& bytes, const std::string& path, Scene* scene,
                                std::string* error) {
    return load(&bytes, path, scene, error);
}
