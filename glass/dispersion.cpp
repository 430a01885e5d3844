// SPDX-License-Identifier: Apache-2.0
#include "glass/dispersion.h"

#include <algorithm>
#include <cmath>

namespace {

double inverse_square_um(double wavelength_nm) {
    const double lambda_um = wavelength_nm / 1000.0;
    return 1.0 / (lambda_um * lambda_um);
}

// The glTF formula's constants. 523655 nm^2 is 1 / (1/lambda_F^2 -
// 1/lambda_C^2), so that n_F - n_C is (n_d - 1) / V_d; 1.5168 is nearly
// 523655 / lambda_d^2, so that n is nearly n_d at the d line.
constexpr double kGltfLineSquares_nm2 = 523655.0;
constexpr double kGltfAtLineD = 1.5168;

double gltf_index(const GltfIndex& glass, double wavelength_nm) {
    // A dispersion of 0 makes V_d infinite and the term 0: n = n_d.
    const double v_d = gltf_abbe_number(glass.dispersion);
    const double term = kGltfLineSquares_nm2 / (wavelength_nm * wavelength_nm) - kGltfAtLineD;
    return std::max(glass.ior + (glass.ior - 1.0) / v_d * term, 1.0);
}

}  // namespace

double refractive_index(const Dispersion& glass, double wavelength_nm) {
    if (glass.kind == Dispersion::by_gltf) {
        return gltf_index(glass.gltf, wavelength_nm);
    }
    if (glass.kind == Dispersion::by_cauchy) {
        return glass.cauchy.a + glass.cauchy.b_um2 * inverse_square_um(wavelength_nm);
    }
    const double lambda_um = wavelength_nm / 1000.0;
    const double lambda2 = lambda_um * lambda_um;
    double n2 = 1.0;
    for (int i = 0; i < glass.sellmeier.terms; ++i) {
        n2 += glass.sellmeier.b[i] * lambda2 / (lambda2 - glass.sellmeier.c_um2[i]);
    }
    return std::sqrt(n2);
}

double index_d(const Dispersion& glass) {
    return refractive_index(glass, kLineD_nm);
}

double abbe_number(const Dispersion& glass) {
    const double n_f = refractive_index(glass, kLineF_nm);
    const double n_c = refractive_index(glass, kLineC_nm);
    return (index_d(glass) - 1.0) / (n_f - n_c);
}

Cauchy cauchy_from_abbe(double n_d, double v_d) {
    // n_F - n_C = b (1/lambda_F^2 - 1/lambda_C^2) fixes b; then a puts n_d on the d line.
    const double b =
        (n_d - 1.0) / v_d / (inverse_square_um(kLineF_nm) - inverse_square_um(kLineC_nm));
    return {n_d - b * inverse_square_um(kLineD_nm), b};
}

Dispersion gltf_dispersion(double ior, double dispersion) {
    return {Dispersion::by_gltf, {}, {}, {ior, dispersion}};
}

double gltf_abbe_number(double dispersion) {
    return 20.0 / dispersion;
}
