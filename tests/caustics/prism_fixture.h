// SPDX-License-Identifier: Apache-2.0
// The caustics tests' prism: a 60-degree prism lit by a narrow spot from the
// side, throwing its spectrum on the table, and where light of an index
// lands by Snell's law traced through its cross-section.
#pragma once

#include <cmath>

#include "caustics/scene.h"
#include "glass/angle.h"

// The prism's cross-section in the x-z plane, apex up, floating 0.5 above
// the table (z = 0), and the spot's aim: the middle of the left face, at the
// incidence of least deviation for the index `aim_index`.
struct PrismScene {
    double a[2] = {-0.1, 0.5};
    double b[2] = {0.1, 0.5};
    double c[2] = {0.0, 0.5 + 0.1 * std::sqrt(3.0)};
    double aim_index = 1.53;

    double entry[2] = {(a[0] + c[0]) / 2, (a[1] + c[1]) / 2};
    // The left face's outward normal points up and left, at 150 degrees; the
    // ray inside at least deviation runs level, 30 degrees from its inward
    // normal, and the incoming ray is as far from it on the same side.
    double beam_angle() const { return -kPi / 6 + std::asin(aim_index * std::sin(kPi / 6)); }
};

// The table, the prism of glass (material 1) over it, and the spot.
Scene prism_on_table(const PrismScene& prism);

// Where light aimed as the spot is lands on the table (its x), of index n_in
// where it enters the glass and n_out where it leaves.
double landing_by_snell(const PrismScene& prism, double n_in, double n_out);
