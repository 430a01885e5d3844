// SPDX-License-Identifier: Apache-2.0
#include "tests/caustics/prism_fixture.h"

#include "tests/caustics/cross_section.h"
#include "tests/caustics/pass_fixture.h"

// Builds the lit scene and, separately, traces the spot's central ray through the x-z
// cross-section; both take their geometry from one PrismScene, so a rendered landing can be held
// against Snell's law.
Scene prism_on_table(const PrismScene& prism) {
    Scene scene;
    add_table(&scene, 0.0, 5.0, add_diffuse(&scene, {1, 1, 1}));
    add_prism(&scene, prism.a, prism.b, prism.c, 0.15, add_glass(&scene));
    const double angle = prism.beam_angle();
    const Vec3 beam{std::cos(angle), 0, std::sin(angle)};
    const Vec3 target{prism.entry[0], 0, prism.entry[1]};
    // The beam climbs at about 19.9 degrees for index 1.53, so one unit back from the entry the
    // spot sits near x -0.99, z 0.25, still above the table.
    scene.lights.push_back(
        spot_light(target - beam * 1.0, beam, 100.0, radians(0.1), radians(0.2)));
    return scene;
}

double landing_by_snell(const PrismScene& prism, double n_in, double n_out) {
    const Ray2 in = {prism.entry[0] - std::cos(prism.beam_angle()),
                     prism.entry[1] - std::sin(prism.beam_angle()), prism.beam_angle()};
    // Faces are crossed in order, a-c then b-c, each with the index before it first; the base a-b
    // is not considered.
    const Ray2 inside = refract_at(in, prism.a, prism.c, 1.0, n_in);
    const Ray2 out = refract_at(inside, prism.b, prism.c, n_out, 1.0);
    return landing_on_table(out);
}
