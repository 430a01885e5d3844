// SPDX-License-Identifier: Apache-2.0
#include "tests/caustics/pass_fixture.h"

#include <cmath>

#include "glass/angle.h"
#include "glass/white_balance.h"
#include "standin/host_seam.h"
#include "tests/support/load_or_abort.h"

namespace {

// Puts together small scenes with lights and one glass for every material, runs the photon pass
// over them and reads back its outcome counts. The shape builders append triangles to a scene
// under a material index the caller supplies. The settings size their glass arrays from the
// scene's materials, so materials are added before settings are made. The run then joins scene,
// glass and shader library in a render context.
Triangle flat_triangle(uint32_t material, Vec3 a, Vec3 b, Vec3 c) {
    Triangle t{};
    t.p[0] = a;
    t.p[1] = b;
    t.p[2] = c;
    // All three corners share the face's normal, so the face shades flat, and the order of a, b
    // and c decides which side it faces.
    t.n[0] = t.n[1] = t.n[2] = normalize(cross(b - a, c - a));
    t.material = material;
    return t;
}

}  // namespace

const ShaderLibrary& bound_library() {
    // Loaded and given its module handle once, on the first call; later calls return the same
    // object.
    static const ShaderLibrary library = [] {
        ShaderLibrary loaded = load_or_abort(IRISFAN_LIBRARY_PATH);
        loaded.set_module_handle(standin_self_module());
        return loaded;
    }();
    return library;
}

// Here s is half the side: 4.0 gives an 8 by 8 square centred on the z axis, facing +z.
void add_table(Scene* scene, double z, double s, uint32_t material) {
    add_quad(scene, {-s, -s, z}, {2 * s, 0, 0}, {0, 2 * s, 0}, material);
}

// The section's points are (x, z) pairs, extruded along y from -half_depth to half_depth.
void add_prism(Scene* scene, const double a[2], const double b[2], const double c[2],
               double half_depth, uint32_t material) {
    const auto at = [&](const double p[2], double y) { return Vec3{p[0], y, p[1]}; };
    const double h = half_depth;
    scene->triangles.push_back(flat_triangle(material, at(a, -h), at(b, -h), at(c, -h)));
    scene->triangles.push_back(flat_triangle(material, at(a, h), at(c, h), at(b, h)));
    // Repeating a at the end lets the third side run from c back to a.
    const double* corners[4] = {a, b, c, a};
    for (int k = 0; k < 3; ++k) {
        add_quad(scene, at(corners[k], -h), at(corners[k + 1], -h) - at(corners[k], -h),
                 {0, 2 * h, 0}, material);
    }
}

// Rings run from the +y pole to the -y one, with twice as many columns around: 24 rings make 48
// columns and 2208 triangles. Corners lie on the sphere and carry its own normals, so flat faces
// dip slightly inside the radius yet shade smoothly.
void add_sphere(Scene* scene, Vec3 centre, double radius, int rings, uint32_t material) {
    const auto unit = [&](int i, int j) {
        const double theta = kPi * i / rings, phi = kPi * j / rings;
        return Vec3{std::sin(theta) * std::cos(phi), std::cos(theta),
                    std::sin(theta) * std::sin(phi)};
    };
    const auto corner = [&](int i, int j, Triangle* t, int k) {
        const Vec3 n = unit(i, j);
        t->p[k] = centre + n * radius;
        t->n[k] = n;
    };
    for (int i = 0; i < rings; ++i) {
        for (int j = 0; j < 2 * rings; ++j) {
            Triangle t{};
            t.material = material;
            // The poles' quads are single triangles.
            if (i > 0) {
                // Skipped at i = 0, where both of the first corners would be the pole and the
                // triangle would have no area.
                corner(i, j, &t, 0);
                corner(i, j + 1, &t, 1);
                corner(i + 1, j + 1, &t, 2);
                scene->triangles.push_back(t);
            }
            if (i < rings - 1) {
                // Skipped in the last ring, whose two lower corners meet at the other pole.
                corner(i, j, &t, 0);
                corner(i + 1, j + 1, &t, 1);
                corner(i + 1, j, &t, 2);
                scene->triangles.push_back(t);
            }
        }
    }
}

Light point_light(Vec3 position, double candela) {
    Light light;
    light.kind = LightKind::point;
    light.position = position;
    light.intensity = candela;
    return light;
}

Light spot_light(Vec3 position, Vec3 direction, double candela, double inner, double outer) {
    Light light = point_light(position, candela);
    light.kind = LightKind::spot;
    // The cone's falloff compares a dot product with cosines, so the axis must have unit length.
    light.direction = normalize(direction);
    light.cone = spot_cone(inner, outer);
    return light;
}

Light directional_light(Vec3 direction, double lux) {
    Light light;
    light.kind = LightKind::directional;
    light.direction = normalize(direction);
    light.intensity = lux;
    return light;
}

// Counts neither shadowing, a spot's falloff nor a range, so a spot's points must lie within its
// inner cone.
double table_irradiance(const Light& light, double x, double y) {
    if (light.kind == LightKind::directional) {
        return light.intensity * -light.direction.z;
    }
    const Vec3 to_light = light.position - Vec3{x, y, 0.0};
    const double r = length(to_light);
    return light.intensity * (to_light.z / r) / (r * r);
}

Scene clear_slab_scene(const Light& light) {
    Scene scene;
    add_table(&scene, 0.0, 4.0, add_diffuse(&scene, {1, 1, 1}));
    add_box(&scene, {-0.3, -0.3, 0.2}, {0.3, 0.3, 0.3}, add_glass(&scene));
    scene.lights.push_back(light);
    return scene;
}

irisfan_params clear_glass() {
    const Boosts white = boosts_for_white(1.0);
    // The casts are needed because braces refuse to narrow a double to a float.
    return {1.0f, 1.0f, static_cast<float>(white.yellow), static_cast<float>(white.cyan),
            static_cast<float>(white.magenta)};
}

SceneGlass uniform_glass(const Scene& scene, irisfan_params params, double seen_index) {
    const size_t materials = scene.materials.size();
    SceneGlass glass;
    glass.choices.resize(materials);
    glass.params.assign(materials, params);
    glass.dispersions.assign(materials, gltf_dispersion(1.5, 0.0));
    glass.seen_index.assign(materials, seen_index);
    return glass;
}

PassCase settings_for(const Scene& scene, irisfan_params glass, uint64_t photons,
                      unsigned threads) {
    PassCase settings{uniform_glass(scene, glass), {}};
    settings.pass.photons = photons;
    settings.pass.threads = threads;
    return settings;
}

PhotonPassResult run_pass(const Scene& scene, const PassCase& settings,
                          const ShaderLibrary& library) {
    RenderContext context = make_render_context(scene, settings.glass, &library);
    // The hit bound lies outside both the glass and the pass settings, so it must be copied before
    // the run.
    context.max_glass_hits = settings.max_glass_hits;
    return run_photon_pass(context, settings.pass);
}

uint64_t outcome_total(const PhotonPassResult& result) {
    uint64_t total = 0;
    for (uint64_t count : result.outcomes) {
        total += count;
    }
    return total;
}

uint64_t outcome(const PhotonPassResult& result, PhotonOutcome which) {
    // The enumerator's value is the index, so the enum's order must match that of the counts.
    return result.outcomes[static_cast<int>(which)];
}
