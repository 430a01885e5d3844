// SPDX-License-Identifier: Apache-2.0
// Triangle primitives checked and placed in world space.
#include "caustics/gltf_meshes.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "caustics/gltf_refusal.h"

namespace {

// Null stands both for plain triangles and for a mode glTF does not define, so primitive_data
// tests for plain triangles before it takes null as an error.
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

constexpr int byte_ = TINYGLTF_COMPONENT_TYPE_BYTE;
constexpr int ubyte = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
constexpr int short_ = TINYGLTF_COMPONENT_TYPE_SHORT;
constexpr int ushort = TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT;
constexpr int float_ = TINYGLTF_COMPONENT_TYPE_FLOAT;

// Positions and normals as KHR_mesh_quantization allows them besides floats:
// the node's transform undoes the positions' quantization.
const AccessorForm position_form{
    TINYGLTF_TYPE_VEC3, {float_, byte_, ubyte, short_, ushort}, {byte_, ubyte, short_, ushort}};
// Beside floats only signed types: a normal's components run from -1 to 1. The normal
// displacements of morph targets are held to the same form.
const AccessorForm normal_form{TINYGLTF_TYPE_VEC3, {float_}, {byte_, short_}};
const AccessorForm index_form{
    TINYGLTF_TYPE_SCALAR, {ubyte, ushort, TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT}, {}};

// The vertex at corner c of the primitive's triangles, in turn.
size_t corner_vertex(const PrimitiveData& d, size_t c) {
    // The corners of a strip or fan have been through the indices already, so looking them up
    // there again would give the wrong vertex.
    if (!d.corners.empty())
        return d.corners[c];
    return d.indexed ? index_at(d.indices, c) : c;
}

// The vertex v must be below positions.count. morphed_positions is either empty or holds one entry
// for each vertex, so its emptiness alone tells which source to read.
Vec3 position_at(const PrimitiveData& d, size_t v) {
    return d.morphed_positions.empty() ? vec3_at(d.positions, v) : d.morphed_positions[v];
}

Vec3 normal_at(const PrimitiveData& d, size_t v) {
    // A zero normal has no direction, which makes add_triangles use the triangle's face normal
    // instead.
    if (!d.has_normals)
        return Vec3{};
    return d.morphed_normals.empty() ? vec3_at(d.normals, v) : d.morphed_normals[v];
}

// The triangles of a strip or a fan of `count` vertices, as glTF 2.0 orders
// their corners, so that each faces the way the first does.
std::vector<uint32_t> strip_or_fan_corners(const PrimitiveData& d, size_t count, int mode) {
    // Resolves a place in the strip or fan to an index of positions, so that the corners returned
    // need no further lookup.
    const auto vertex = [&d](size_t i) {
        return static_cast<uint32_t>(d.indexed ? index_at(d.indices, i) : i);
    };
    std::vector<uint32_t> corners;
    // The count is unsigned: below 2, count - 2 would wrap to a huge number in the reserve.
    if (count < 3)
        return corners;
    corners.reserve(3 * (count - 2));
    for (size_t i = 0; i + 2 < count; ++i) {
        if (mode == TINYGLTF_MODE_TRIANGLE_FAN) {
            // The hub, vertex 0, comes last: four vertices give (1, 2, 0) and (2, 3, 0).
            corners.insert(corners.end(), {vertex(i + 1), vertex(i + 2), vertex(0)});
        } else {
            // Odd triangles swap their last two corners, for a strip's winding flips at each step:
            // i = 0 gives (0, 1, 2), i = 1 gives (1, 3, 2) and i = 2 gives (2, 3, 4).
            corners.insert(corners.end(),
                           {vertex(i), vertex(i + 1 + i % 2), vertex(i + 2 - i % 2)});
        }
    }
    return corners;
}

// The morph targets' displacements added to the positions and normals at
// their weights.
void add_morph_targets(const tinygltf::Model& model, const tinygltf::Primitive& primitive,
                       const std::vector<double>& weights, const std::string& name,
                       PrimitiveData* d) {
    if (primitive.targets.empty())
        return;
    // Empty weights pass here and count as all 0 below, since all_of holds for an empty list. Past
    // that return there is one weight for each target, which weights[t] relies on.
    if (!weights.empty() && weights.size() != primitive.targets.size())
        refuse(name + " has " + std::to_string(primitive.targets.size()) +
               " morph targets, and its weights are " + std::to_string(weights.size()) +
               ": glTF 2.0 asks for one weight for each target");
    if (!all_finite(weights))
        refuse(name + " has a morph target weight that is not a finite number");
    // Returning here leaves the morphed vectors empty, so position_at and normal_at read the
    // accessors directly. The targets' own accessors are then not read.
    if (std::all_of(weights.begin(), weights.end(), [](double w) { return w == 0.0; }))
        return;
    const size_t count = d->positions.count;
    d->morphed_positions.resize(count);
    for (size_t v = 0; v < count; ++v)
        d->morphed_positions[v] = vec3_at(d->positions, v);
    if (d->has_normals) {
        d->morphed_normals.resize(count);
        for (size_t v = 0; v < count; ++v)
            d->morphed_normals[v] = vec3_at(d->normals, v);
    }
    for (size_t t = 0; t < primitive.targets.size(); ++t) {
        if (weights[t] == 0.0)
            continue;
        const std::string target = name + " morph target " + std::to_string(t);
        for (const auto& [key, accessor] : primitive.targets[t]) {
            // Other attributes of a target, such as TANGENT, are passed over, and so are normal
            // displacements when the primitive has no normals to add them to.
            std::vector<Vec3>* morphed = key == "POSITION"                   ? &d->morphed_positions
                                         : key == "NORMAL" && d->has_normals ? &d->morphed_normals
                                                                             : nullptr;
            if (morphed == nullptr)
                continue;
            const Elements deltas = elements(model, accessor, target + " " + key,
                                             key == "POSITION" ? position_form : normal_form);
            // The loop below reads one displacement for each vertex, so a shorter accessor would
            // be read past its end.
            if (deltas.count != count)
                refuse(target + " has " + std::to_string(deltas.count) + " " + key +
                       " values for " + std::to_string(count) + " vertices");
            // Targets add up in place: an x of 1 with a displacement of 2 at weight 0.5 becomes 2,
            // and the next target adds to that.
            for (size_t v = 0; v < count; ++v)
                (*morphed)[v] = (*morphed)[v] + vec3_at(deltas, v) * weights[t];
        }
    }
    // The unmorphed positions were checked by primitive_data, but the displacements were not, and
    // a sum can overflow. Normals need no such check: add_triangles replaces one whose length is
    // not finite.
    for (size_t v = 0; v < count; ++v)
        if (!finite(d->morphed_positions[v]))
            refuse(name + " has a non-finite position with its morph targets added (vertex " +
                   std::to_string(v) + ")");
}

}  // namespace

// The caller must have checked mesh_index, as build_scene does. Counts and indices are checked
// before anything is read through them, and the morph targets come last because they build on the
// checked positions and normals.
PrimitiveData primitive_data(const tinygltf::Model& model, int mesh_index, size_t primitive_index,
                             uint32_t default_material, const std::vector<double>& weights) {
    const tinygltf::Primitive& primitive = model.meshes[mesh_index].primitives[primitive_index];
    std::string name =
        "mesh " + std::to_string(mesh_index) + " primitive " + std::to_string(primitive_index);
    const char* mode = mode_name(primitive.mode);
    if (primitive.mode != TINYGLTF_MODE_TRIANGLES && mode == nullptr)
        refuse(name + " is of mode " + std::to_string(primitive.mode) +
               ", which glTF 2.0 does not define (0 to 6)");
    // Returns before any accessor is read, so those of points and lines are not checked.
    // build_scene turns left_out into a note.
    if (primitive.mode != TINYGLTF_MODE_TRIANGLES &&
        primitive.mode != TINYGLTF_MODE_TRIANGLE_STRIP &&
        primitive.mode != TINYGLTF_MODE_TRIANGLE_FAN) {
        PrimitiveData points_or_lines;
        points_or_lines.left_out = mode;
        return points_or_lines;
    }
    auto attribute = [&](const char* key) {
        auto it = primitive.attributes.find(key);
        return it == primitive.attributes.end() ? -1 : it->second;
    };
    PrimitiveData d;
    int position = attribute("POSITION");
    if (position < 0)
        refuse(name + " has no POSITION");
    d.positions = elements(model, position, name + " POSITION", position_form);
    int normal = attribute("NORMAL");
    // attribute() gives -1 for a missing key, but the file may also hold a negative index. The
    // count tells them apart, so a NORMAL that is present goes on to elements() and is not taken
    // for absent.
    if (normal >= 0 || primitive.attributes.count("NORMAL")) {
        d.normals = elements(model, normal, name + " NORMAL", normal_form);
        // One vertex index reads both position and normal, so the counts must agree.
        if (d.normals.count != d.positions.count)
            refuse(name + " has " + std::to_string(d.normals.count) + " normals for " +
                   std::to_string(d.positions.count) + " positions");
        d.has_normals = true;
    }
    size_t corners = d.positions.count;
    if (primitive.indices >= 0) {
        d.indices = elements(model, primitive.indices, name + " indices", index_form);
        d.indexed = true;
        corners = d.indices.count;
        // This must come before strip_or_fan_corners, which reads the indices. From here on each
        // index is known to be below positions.count, and corner_vertex tests nothing again.
        for (size_t i = 0; i < d.indices.count; ++i)
            if (index_at(d.indices, i) >= d.positions.count)
                refuse(name + " has index " + std::to_string(index_at(d.indices, i)) +
                       " out of range (" + std::to_string(d.positions.count) + " positions)");
    }
    if (primitive.mode == TINYGLTF_MODE_TRIANGLES) {
        if (corners % 3 != 0)
            refuse(name + " has " + std::to_string(corners) + " corners, not a multiple of 3");
        d.triangle_count = corners / 3;
    } else {
        // Five corners in a strip or fan make 3 triangles, stored as 9 entries; fewer than three
        // make none.
        d.corners = strip_or_fan_corners(d, corners, primitive.mode);
        d.triangle_count = d.corners.size() / 3;
    }

    // build_scene passes the number of the file's materials as default_material, one past the
    // last, and adds that material later if a primitive uses it. It is therefore not range-checked
    // here.
    if (primitive.material < 0) {
        d.material = default_material;
    } else {
        if (static_cast<size_t>(primitive.material) >= model.materials.size())
            refuse(name + " names material " + std::to_string(primitive.material) +
                   ", which does not exist");
        d.material = static_cast<uint32_t>(primitive.material);
    }
    // Covers each vertex, including those no triangle uses.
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
    add_morph_targets(model, primitive, weights, name, &d);
    return d;
}

// Called once for each instance, so the data stays in local space and is only read. The triangles
// are appended after those already there.
void add_triangles(const PrimitiveData& d, const Mat4& world, int node_index,
                   std::vector<Triangle>* triangles, std::vector<TriangleUv>* texcoords) {
    NormalTransform to_world = normal_transform(world);
    for (size_t t = 0; t < d.triangle_count; ++t) {
        Vec3 local[3], normal[3];
        TriangleUv uv{};
        for (int k = 0; k < 3; ++k) {
            size_t v = corner_vertex(d, 3 * t + k);
            local[k] = position_at(d, v);
            normal[k] = normal_at(d, v);
            for (int c = 0; c < 2 && d.has_texcoords; ++c)
                uv.uv[k][c] = static_cast<float>(component_at(d.texcoords, v, c));
        }
        Triangle tri;
        tri.material = d.material;
        for (int k = 0; k < 3; ++k)
            tri.p[k] = transform_point(world, local[k]);
        // Finite positions can still overflow under a large transform, so the check is repeated in
        // world space.
        if (!finite(tri.p[0]) || !finite(tri.p[1]) || !finite(tri.p[2]))
            refuse("node " + std::to_string(node_index) +
                   "'s transform takes a position out of range");
        // The face normal is taken in local space and carried by the same transform as the vertex
        // normals, so it can stand in for them. Corners (0,0,0), (1,0,0), (0,1,0) give (0,0,1)
        // before the transform.
        Vec3 face = transform_normal(to_world, cross(local[1] - local[0], local[2] - local[0]));
        double face_length = length(face);
        // Corners that coincide or lie on one line give length 0. Written as a negation, the test
        // also catches NaN.
        if (!(face_length > 0.0) || !std::isfinite(face_length))
            continue;
        for (int k = 0; k < 3; ++k) {
            Vec3 n = transform_normal(to_world, normal[k]);
            double n_length = length(n);
            // A missing, zero or non-finite normal gives way to the face normal, so each stored
            // normal has length 1 up to rounding.
            tri.n[k] = n_length > 0.0 && std::isfinite(n_length) ? n * (1.0 / n_length)
                                                                 : face * (1.0 / face_length);
        }
        // Both lists grow together, after the skip above, so that a triangle and its texture
        // coordinates keep the same index.
        triangles->push_back(tri);
        if (texcoords != nullptr)
            texcoords->push_back(uv);
    }
}
