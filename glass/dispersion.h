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

struct Dispersion {
    enum Kind { by_sellmeier, by_cauchy } kind;
    Sellmeier sellmeier;
    Cauchy cauchy;
};

double refractive_index(const Dispersion& glass, double wavelength_nm);

// n at the d line and the Abbe number.
double index_d(const Dispersion& glass);
double abbe_number(const Dispersion& glass);

// The two-term Cauchy formula with the given n_d whose n_F - n_C is
// (n_d - 1) / v_d, so that it reproduces both numbers.
Cauchy cauchy_from_abbe(double n_d, double v_d);
