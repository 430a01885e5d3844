// SPDX-License-Identifier: Apache-2.0
// How a glass's index of refraction depends on the wavelength, and the two
// numbers the optical trade describes a glass by: n_d and the Abbe number.
#pragma once

// The spectral lines behind n_d and V_d = (n_d - 1) / (n_F - n_C).
constexpr double kLineD_nm = 587.5618;  // helium d
constexpr double kLineF_nm = 486.1327;  // hydrogen F
constexpr double kLineC_nm = 656.2725;  // hydrogen C

// n^2 = 1 + sum of b_i * lambda^2 / (lambda^2 - c_i), lambda in micrometres.
struct Sellmeier {
    int terms;
    double b[4];
    double c_um2[4];
};

// n = a + b / lambda^2, lambda in micrometres.
struct Cauchy {
    double a;
    double b_um2;
};

// A glTF material's glass: n = max(n_d + (n_d - 1) / V_d (523655 / lambda^2 -
// 1.5168), 1), lambda in nanometres, where n_d is the material's index of
// refraction and V_d = 20 / dispersion; a dispersion of 0 is none, n = n_d at
// every wavelength.
struct GltfIndex {
    double ior;
    double dispersion;
};

struct Dispersion {
    enum Kind { by_sellmeier, by_cauchy, by_gltf } kind;
    // The kind's own formula; the others are unused.
    Sellmeier sellmeier{};
    Cauchy cauchy{};
    GltfIndex gltf{};
};

double refractive_index(const Dispersion& glass, double wavelength_nm);

// The glass of a glTF material with this index of refraction and dispersion,
// and the Abbe number its dispersion stands for (infinite for none).
Dispersion gltf_dispersion(double ior, double dispersion);
double gltf_abbe_number(double dispersion);

// n at the d line and the Abbe number.
double index_d(const Dispersion& glass);
double abbe_number(const Dispersion& glass);

// The two-term Cauchy formula with the given n_d whose n_F - n_C is
// (n_d - 1) / v_d, so that it reproduces both numbers.
Cauchy cauchy_from_abbe(double n_d, double v_d);
