// SPDX-License-Identifier: Apache-2.0
// One render's context: the scene and everything built from it once (the
// hierarchy, each material's glass, the bounds and the choice among the
// lights), read by every pass and every thread. Passes take it by reference
// and bring only their own fields.
#pragma once

#include <vector>

#include "caustics/bounds3.h"
#include "caustics/bvh.h"
#include "caustics/light_choice.h"
#include "caustics/scene.h"
#include "caustics/scene_glass.h"
#include "irisfan/host_records.h"
#include "standin/shader_library.h"

// A photon caught by total internal reflection could bounce inside for ever.
constexpr int kDefaultMaxGlassHits = 16;

struct RenderContext {
    const Scene* scene;
    // Each material's glass, indexed as Scene::materials: the library's
    // parameters, the spectral reference's indices, the index eye rays see.
    const SceneGlass* glass;
    // Loaded, its host functions bound to the program's
    // (set_module_handle(standin_self_module())); the spectral passes and the
    // camera do not call it.
    const ShaderLibrary* library;
    Bvh bvh;  // over scene->triangles
    // One per material: the descriptor the library runs it by (connection
    // offset 0: no parameter is connected).
    std::vector<ShaderDescriptor> descriptors;
    // The scene's size (scene_size), which offsets and reaches are shares of.
    double size;
    // How far off a surface a ray spawned there starts (spawn_ray).
    double ray_offset;
    Sphere scene_sphere;  // about all the triangles
    bool has_glass;
    Sphere glass_sphere;  // about the glass triangles, when there are any
    LightChoice lights;   // the lights that send the glass photons; none without glass
    int max_glass_hits = kDefaultMaxGlassHits;  // of a photon
    // Each triangle's face_normal, in the scene's order: photons ask for it
    // at every surface they meet.
    std::vector<Vec3> face_normals;
};

// Builds the context of a render of `scene` with `glass` (one entry for each
// of its materials); throws std::invalid_argument when the glass has too few.
// The context refers to the scene, the glass and the library, which outlive it.
RenderContext make_render_context(const Scene& scene, const SceneGlass& glass,
                                  const ShaderLibrary* library);

// The one rule for a ray spawned at a surface, whichever pass spawns it: from
// `point` along `direction`, started ray_offset off the surface along its
// unit `normal`, on the side the ray leaves by, so that it does not meet the
// surface it starts on again through rounding.
Ray spawn_ray(const RenderContext& context, Vec3 point, Vec3 normal, Vec3 direction);
