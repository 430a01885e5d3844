// SPDX-License-Identifier: Apache-2.0
// The deviation of a ray through an ideal prism of one index, and the
// incidence of minimum deviation: the textbook results the tracer is checked
// against.
#pragma once

#include <cmath>

// Apex angle A, incidence t1 (from the entry face's normal) and index n, in
// radians: sin t1 = n sin t2, t2 + t3 = A, and the exit angle
// t4 = asin(sin A sqrt(n^2 - sin^2 t1) - cos A sin t1); the deviation is
// t1 + t4 - A. NaN when the ray cannot leave through the second face.
inline double prism_deviation(double apex, double incidence, double n) {
    const double s1 = std::sin(incidence);
    const double t4 = std::asin(std::sin(apex) * std::sqrt(n * n - s1 * s1) - std::cos(apex) * s1);
    return incidence + t4 - apex;
}

// The ray inside runs parallel to the base: sin t1 = n sin(A / 2). NaN when
// no ray reaches that path (n sin(A / 2) > 1).
inline double minimum_deviation_incidence(double apex, double n) {
    return std::asin(n * std::sin(apex / 2.0));
}

// The other way: the apex through which index n has its minimum deviation at
// `incidence`, always one since sin t1 / n < 1.
inline double minimum_deviation_apex(double incidence, double n) {
    return 2.0 * std::asin(std::sin(incidence) / n);
}
