// SPDX-License-Identifier: Apache-2.0
#include "glass/dispersion.h"

#include <cmath>

namespace {

double inverse_square_um(double wavelength_nm) {
    const double lambda_um = wavelength_nm / 1000.0;
    return 1.0 / (lambda_um * lambda_um);
}

}  // namespace

double refractive_index(const Dispersion& glass, double wavelength_nm) {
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
