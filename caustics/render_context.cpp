// SPDX-License-Identifier: Apache-2.0
#include "caustics/render_context.h"

#include <stdexcept>

#include "caustics/scene_bounds.h"

namespace {

// Spawned rays start this share of the scene's size off the surface.
constexpr double kOffsetShare = 1e-6;

}  // namespace

// The context keeps pointers to the scene and the glass, so both must outlive it. Glass lists
// longer than the material list are accepted; a shorter one throws before anything is built.
RenderContext make_render_context(const Scene& scene, const SceneGlass& glass,
                                  const ShaderLibrary* library) {
    const size_t materials = scene.materials.size();
    if (glass.params.size() < materials || glass.dispersions.size() < materials ||
        glass.seen_index.size() < materials) {
        throw std::invalid_argument("a render needs one glass for each material");
    }
    RenderContext context{&scene,
                          &glass,
                          library,
                          build_bvh(scene.triangles),
                          std::vector<ShaderDescriptor>(materials),
                          scene_size(box_of(scene.triangles)),
                          0.0,
                          scene_bounds(scene),
                          false,
                          {},
                          {},
                          kDefaultMaxGlassHits,
                          {}};
    // Set after the initialiser because it is a share of the size worked out there.
    context.ray_offset = kOffsetShare * context.size;
    context.face_normals.reserve(scene.triangles.size());
    // In triangle order, so that a hit's triangle index finds its normal.
    for (const Triangle& triangle : scene.triangles) {
        context.face_normals.push_back(face_normal(triangle));
    }
    // Comes before the lights, whose choice needs the glass sphere; without glass they stay empty.
    context.has_glass = glass_bounds(scene, &context.glass_sphere);
    if (context.has_glass) {
        context.lights = choose_among(scene, context.glass_sphere, context.scene_sphere);
    }
    return context;
}

// The start moves to the side the ray leaves by, whichever way the normal points: with an offset
// of 0.001, a normal of +z and a downward direction, it lies 0.001 below the point.
Ray spawn_ray(const RenderContext& context, Vec3 point, Vec3 normal, Vec3 direction) {
    const Vec3 off = normal * context.ray_offset;
    return {dot(direction, normal) < 0.0 ? point - off : point + off, direction};
}
