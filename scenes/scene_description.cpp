// SPDX-License-Identifier: Apache-2.0
#include "scenes/scene_description.h"

Material glass_material(const std::string& name, double ior, double dispersion) {
    Material m;
    m.name = name;
    // This flag makes the glTF writer add the transmission, volume and index extensions.
    m.glass = true;
    m.ior = ior;
    m.dispersion = dispersion;
    return m;
}

Light spot_light(Vec3 position, Vec3 direction, double inner_cone, double outer_cone,
                 double intensity) {
    Light l;
    l.kind = LightKind::spot;
    l.position = position;
    // Callers may pass any nonzero length, such as the difference of two points.
    l.direction = normalize(direction);
    l.colour = {1, 1, 1};
    l.intensity = intensity;
    l.cone = spot_cone(inner_cone, outer_cone);
    return l;
}

Camera camera_looking_at(Vec3 position, Vec3 target, double yfov) {
    Camera c;
    c.position = position;
    c.forward = normalize(target - position);
    // Takes from +Y its part along forward, leaving up square to the view. Looking straight up or
    // down would leave nothing to normalize.
    c.up = normalize(Vec3{0, 1, 0} - c.forward * c.forward.y);
    c.yfov = yfov;
    return c;
}
