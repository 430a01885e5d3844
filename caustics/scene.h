// SPDX-License-Identifier: Apache-2.0
// A 3-D scene as the caustics host traces it: triangles in world space, their
// materials, the lights and the camera. The glTF loader fills it; nothing
// past the loader knows of glTF.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "caustics/light.h"
#include "caustics/vec3.h"
#include "glass/rgb.h"

// How a texture is read beyond its edge, per axis (the sampler's wrapS and
// wrapT).
enum class TextureWrap { repeat, clamp_to_edge, mirrored_repeat };

// An image a material reads its base colour from: 8-bit sRGB texels, row by
// row from the top (v = 0), red, green and blue, and how it is sampled.
struct Texture {
    std::string name;  // what messages call it: "image N" and its URI or name
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
    TextureWrap wrap_s = TextureWrap::repeat;
    TextureWrap wrap_t = TextureWrap::repeat;
    bool nearest = false;  // the sampler's magFilter NEAREST; else bilinear
};

// A receiver's base colour texture: which texture, which TEXCOORD_n set, and
// KHR_texture_transform's matrix (u', v') = (m0 u + m1 v + m2, m3 u + m4 v + m5).
struct TextureUse {
    int texture = -1;  // into Scene::textures; -1: none
    int texcoord = 0;
    double transform[6] = {1, 0, 0, 0, 1, 0};
};

// One triangle's texture coordinates, at its three corners.
struct TriangleUv {
    float uv[3][2];
};

// One triangle, its corners and their shading normals in world space.
struct Triangle {
    Vec3 p[3];
    Vec3 n[3];          // unit; the face's normal at each corner when the file has none
    uint32_t material;  // index into Scene::materials
};

struct Material {
    std::string name;  // the file's name for it, or "material N"
    // Glass: KHR_materials_transmission above 0. Everything else is a
    // diffuse receiver of its base colour.
    bool glass = false;
    double ior = 1.5;                // KHR_materials_ior; 1.5 when absent
    double dispersion = 0.0;         // KHR_materials_dispersion; 0: none
    bool ior_given = false;          // whether the material has KHR_materials_ior
    bool dispersion_given = false;   // and KHR_materials_dispersion
    Rgb base_colour{1.0, 1.0, 1.0};  // baseColorFactor, linear; glass: the tint of each passage
    TextureUse base_texture;         // a receiver's baseColorTexture, times base_colour
    // Glass, KHR_materials_volume: the colour white light turns after
    // attenuation_distance inside (infinite: none), when the material has a
    // volume (thicknessFactor above 0); and from them the share of each
    // channel lost per unit of length, so that e^(-attenuation d) is let
    // through over d. 0: clear.
    Rgb attenuation_colour{1.0, 1.0, 1.0};
    double attenuation_distance = HUGE_VAL;
    Rgb attenuation{0.0, 0.0, 0.0};
    // Glass: what the host does not honour, since it refracts all the light
    // it meets, specularly: a roughness above 0 and a transmission below 1;
    // nor a texture, since its tint is its baseColorFactor alone.
    double roughness = 0.0;     // roughnessFactor
    double transmission = 1.0;  // KHR_materials_transmission transmissionFactor
    int unread_texture = -1;    // the glTF texture of its baseColorTexture; -1: none
};

// A perspective camera, or an orthographic one.
struct Camera {
    std::string name;  // the file's name for it, or "camera N"; empty for the default
    int index = -1;    // in the file's cameras; -1 for the default
    Vec3 position;
    Vec3 forward{0, 0, -1};     // unit
    Vec3 up{0, 1, 0};           // unit, at right angles to forward
    double yfov = 0.8;          // radians
    double aspect_ratio = 0.0;  // 0: the picture's
    // Orthographic: parallel rays over a view from -xmag to xmag across and
    // -ymag to ymag up.
    bool orthographic = false;
    double xmag = 1.0, ymag = 1.0;
};

struct Scene {
    std::string source;  // the file it came from, as the user named it
    // Every file it was read from, by the paths they were opened by: the
    // glTF file, then each buffer and image its URIs name. An output must be
    // none of them.
    std::vector<std::string> files_read;
    std::vector<Triangle> triangles;
    // One for each triangle, in the same order, when a material has a
    // texture: the coordinates of its texture's set; else empty.
    std::vector<TriangleUv> texcoords;
    std::vector<Material> materials;
    std::vector<Texture> textures;
    std::vector<Light> lights;
    Camera camera;                // the one the picture is seen by
    std::vector<Camera> cameras;  // every camera the nodes place, by index in the file
    // What the file holds that is left out or let pass, one line each, for
    // the summary: "mesh 2 primitive 0 is lines, which have no surface: left
    // out".
    std::vector<std::string> notes;
    bool default_light = false;   // the file had no light: one that frames the scene
    bool default_camera = false;  // the file had no camera: one that frames the scene
};
