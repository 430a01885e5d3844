// SPDX-License-Identifier: Apache-2.0
#include "tests/caustics/hand_built_scenes.h"

#include "caustics/bvh.h"

namespace {

// Appends triangles and materials to a scene and sets up a camera, leaving whatever the scene
// already holds. Boxes are built from quads and quads from triangles, so each triangle ends up
// here, where its one face normal is copied to all three corners and it shades flat. A triangle
// refers to its material by index, so add the material first and pass on the index returned.
void add_triangle(Scene* scene, Vec3 p0, Vec3 p1, Vec3 p2, uint32_t material) {
    Triangle triangle{};
    triangle.p[0] = p0;
    triangle.p[1] = p1;
    triangle.p[2] = p2;
    triangle.material = material;
    const Vec3 normal = face_normal(triangle);
    triangle.n[0] = triangle.n[1] = triangle.n[2] = normal;
    scene->triangles.push_back(triangle);
}

}  // namespace

// Both halves share the diagonal from `corner` to `corner + a + b` and wind the same way, so their
// normals agree.
void add_quad(Scene* scene, Vec3 corner, Vec3 a, Vec3 b, uint32_t material) {
    add_triangle(scene, corner, corner + a, corner + a + b, material);
    add_triangle(scene, corner, corner + a + b, corner + b, material);
}

void add_box(Scene* scene, Vec3 lower, Vec3 upper, uint32_t material) {
    const Vec3 size = upper - lower;
    const Vec3 x{size.x, 0, 0}, y{0, size.y, 0}, z{0, 0, size.z};
    // The order of the two edges turns each face outwards: y before x here, as cross(y, x) is -z.
    // This needs `lower` below `upper` on each axis; one negative size would turn the box inside
    // out.
    add_quad(scene, lower, y, x, material);      // bottom, facing -z
    add_quad(scene, lower + z, x, y, material);  // top, facing +z
    add_quad(scene, lower, x, z, material);      // facing -y
    add_quad(scene, lower + y, z, x, material);  // facing +y
    add_quad(scene, lower, z, y, material);      // facing -x
    add_quad(scene, lower + x, y, z, material);  // facing +x
}

uint32_t add_diffuse(Scene* scene, Rgb colour) {
    Material material;
    material.name = "diffuse";
    material.base_colour = colour;
    scene->materials.push_back(material);
    // The index of the material just added; a second call adds another entry, even for the same
    // colour.
    return static_cast<uint32_t>(scene->materials.size() - 1);
}

uint32_t add_glass(Scene* scene) {
    Material material;
    material.name = "glass";
    material.glass = true;
    scene->materials.push_back(material);
    return static_cast<uint32_t>(scene->materials.size() - 1);
}

Camera looking_down(Vec3 position, double yfov) {
    Camera camera;
    camera.position = position;
    camera.forward = {0, 0, -1};
    camera.up = {0, 1, 0};
    camera.yfov = yfov;
    return camera;
}
