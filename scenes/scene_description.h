// SPDX-License-Identifier: Apache-2.0
// A built-in scene as its generator describes it, before it is a glTF file:
// meshes in world space (metres, +Y up), the materials, the lights and
// the camera, in the records the loader fills, so that a scene read back can be
// compared with the one written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "caustics/scene.h"
#include "glass/angle.h"  // the scenes' angles are written in degrees

struct SceneMesh {
    std::string name;
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;  // unit, one for each position
    std::vector<uint32_t> indices;
    uint32_t material = 0;
};

// A glass of the glTF extensions' index and dispersion.
Material glass_material(const std::string& name, double ior, double dispersion);

// A white spot light; cones in radians, intensity in candela.
Light spot_light(Vec3 position, Vec3 direction, double inner_cone, double outer_cone,
                 double intensity);

// A camera at position looking at target, upright.
Camera camera_looking_at(Vec3 position, Vec3 target, double yfov);

// A light and the name its node and its entry in the file take.
struct SceneLight {
    Light light;
    std::string name = "light";
};

struct SceneDescription {
    std::string name;  // the file's name without its extension
    std::vector<Material> materials;
    std::vector<SceneMesh> meshes;
    std::vector<SceneLight> lights;
    Camera camera;
};
