// SPDX-License-Identifier: Apache-2.0
#include "glass/hue_fit.h"

#include "glass/angle.h"

#include <algorithm>
#include <cmath>

namespace {

// The least deviation through an apex A: the ray inside runs parallel to the
// base, so 2 asin(n sin(A / 2)) - A. NaN when no ray gets through
// (n sin(A / 2) > 1).
double minimum_deviation(double apex, double n) {
    // For a 60 degree apex and n = 1.5 this is 2 asin(0.75) - 60, about 37.2 degrees; above n = 2
    // the asine has no value.
    return 2.0 * std::asin(n * std::sin(apex / 2.0)) - apex;
}

// Takes 0 to kSpectralHueCount - 1; magenta, the entry after those, has no wavelength.
double hue_wavelength(int hue) {
    double nm = NAN;
    ramp_wavelength(kRampHues[hue], &nm);
    return nm;
}

}  // namespace

HueMatch match_hues(const Dispersion& glass, double ior_red, double ior_magenta) {
    const double apex = radians(kFitPrismApex_deg);
    // The zeroes set here are the starting values of the two running maxima below.
    HueMatch match{};
    match.ior_red = ior_red;
    match.ior_magenta = ior_magenta;
    match.prism_exits = true;
    double index_squares = 0.0;
    double arcmin_squares = 0.0;
    for (int h = 0; h < kSpectralHueCount; ++h) {
        HueIndex& hue = match.hues[h];
        hue.t = kRampHues[h].t;
        hue.wavelength_nm = hue_wavelength(h);
        hue.glass_index = refractive_index(glass, hue.wavelength_nm);
        hue.shader_index = shader_index_at(ior_red, ior_magenta, hue.t);
        hue.index_error = hue.shader_index - hue.glass_index;
        // Radians to arcminutes: a difference of 0.001 is about 3.44. A NaN from either index
        // carries through the subtraction.
        hue.deviation_error_arcmin =
            (minimum_deviation(apex, hue.shader_index) - minimum_deviation(apex, hue.glass_index)) *
            (180.0 * 60.0 / kPi);
        match.prism_exits = match.prism_exits && std::isfinite(hue.deviation_error_arcmin);
        match.max_index_error = std::max(match.max_index_error, std::fabs(hue.index_error));
        // std::max keeps its first argument when the second is NaN, so a hue with no exit would
        // leave a finite maximum; prism_exits records the case, and the maximum is replaced after
        // the loop.
        match.max_arcmin = std::max(match.max_arcmin, std::fabs(hue.deviation_error_arcmin));
        index_squares += hue.index_error * hue.index_error;
        arcmin_squares += hue.deviation_error_arcmin * hue.deviation_error_arcmin;
    }
    match.rms_index_error = std::sqrt(index_squares / kSpectralHueCount);
    match.rms_arcmin = match.prism_exits ? std::sqrt(arcmin_squares / kSpectralHueCount) : NAN;
    if (!match.prism_exits) {
        match.max_arcmin = NAN;
    }
    return match;
}

void fit_line(const double* t, const double* index, int count, double* ior_red,
              double* ior_magenta) {
    double mean_t = 0.0;
    double mean_index = 0.0;
    for (int k = 0; k < count; ++k) {
        mean_t += t[k];
        mean_index += index[k];
    }
    mean_t /= count;
    mean_index /= count;
    double covariance = 0.0;
    double variance = 0.0;
    // Neither sum is divided by count, since the factor cancels in the slope.
    for (int k = 0; k < count; ++k) {
        covariance += (t[k] - mean_t) * (index[k] - mean_index);
        variance += (t[k] - mean_t) * (t[k] - mean_t);
    }
    // Needs at least two different t, or the variance is 0. For the hues' t of 0 to 0.8 the mean
    // is 0.4 and this sum 0.4. The line passes through the two means.
    const double slope = covariance / variance;
    *ior_red = mean_index - slope * mean_t;
    *ior_magenta = *ior_red + slope;
}

HueMatch fit_hues(const Dispersion& glass) {
    double t[kSpectralHueCount];
    double index[kSpectralHueCount];
    // Magenta gives no point, so ior_magenta extends the line from blue's t = 0.8 to 1.
    for (int h = 0; h < kSpectralHueCount; ++h) {
        t[h] = kRampHues[h].t;
        index[h] = refractive_index(glass, hue_wavelength(h));
    }
    double ior_red = 0.0;
    double ior_magenta = 0.0;
    fit_line(t, index, kSpectralHueCount, &ior_red, &ior_magenta);
    // Rounding comes before the match, so the reported errors include it.
    return match_hues(glass, static_cast<float>(ior_red), static_cast<float>(ior_magenta));
}
