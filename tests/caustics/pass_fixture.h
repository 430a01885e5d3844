// SPDX-License-Identifier: Apache-2.0
// What the photon pass's tests share: the built library, loaded by file name
// as a host loads it, with this program's host functions handed over, and
// small scenes built here, so that every figure the tests expect is their
// own.
#pragma once

#include <cstdint>
#include <vector>

#include "caustics/bvh.h"
#include "caustics/photon_pass.h"
#include "caustics/render_context.h"
#include "caustics/scene.h"
#include "tests/caustics/hand_built_scenes.h"

// The built library, loaded once, its host functions this program's.
const ShaderLibrary& bound_library();

// A square table at height z, facing up.
void add_table(Scene* scene, double z, double half_size, uint32_t material);
// A closed triangular prism: the triangle (x, z) corners a, b, c extruded from
// y = -half_depth to half_depth.
void add_prism(Scene* scene, const double a[2], const double b[2], const double c[2],
               double half_depth, uint32_t material);
// A sphere of `rings` x 2 `rings` quads with the sphere's own normals, its
// poles on the y axis, out of the way of light along z.
void add_sphere(Scene* scene, Vec3 centre, double radius, int rings, uint32_t material);

Light point_light(Vec3 position, double candela);
Light spot_light(Vec3 position, Vec3 direction, double candela, double inner, double outer);
Light directional_light(Vec3 direction, double lux);

// The irradiance the light gives the table (z = 0, facing up) at (x, y),
// with nothing in the way: I cos(theta) / r^2 of a point light (or a spot
// within its inner cone), E cos(theta) of a directional one.
double table_irradiance(const Light& light, double x, double y);

// A white table at z = 0, 8 across, under a slab of glass from (-0.3, -0.3,
// 0.2) to (0.3, 0.3, 0.3), lit by the light. A point light at (0, 0, 1) sees
// |x|, |y| < 0.36 of the table through the slab alone (its bottom face's
// shadow, 0.3 / 0.8 wide).
Scene clear_slab_scene(const Light& light);
// Glass of index 1 with no dispersion, balanced to white: it changes
// nothing, and the split photons' mean colour is the light's.
irisfan_params clear_glass();

// `params` on every material (read for the glass ones), n = 1.5 without
// dispersion for the spectral pass, and eye rays seeing the glass at
// `seen_index`.
SceneGlass uniform_glass(const Scene& scene, irisfan_params params, double seen_index = 1.5);

// A test's photon pass: the glass of each material, the pass's own fields
// and the bound on a photon's glass hits.
struct PassCase {
    SceneGlass glass;
    PhotonPassSettings pass;
    int max_glass_hits = kDefaultMaxGlassHits;
};

// The case for the scene: uniform_glass(scene, glass), `photons` on
// `threads`.
PassCase settings_for(const Scene& scene, irisfan_params glass, uint64_t photons,
                      unsigned threads = 4);

// Runs the pass over the scene, in a context of its own, with `library`.
PhotonPassResult run_pass(const Scene& scene, const PassCase& settings,
                          const ShaderLibrary& library = bound_library());

// The outcomes add up to the photons emitted.
uint64_t outcome_total(const PhotonPassResult& result);
uint64_t outcome(const PhotonPassResult& result, PhotonOutcome which);
