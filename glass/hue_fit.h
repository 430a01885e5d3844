// SPDX-License-Identifier: Apache-2.0
// How well the shader's index, a straight line in the spectrum position t,
// matches a glass at the ramp's pure hues; and the line that matches best.
//
// At a pure hue the shader refracts with ior_red + (ior_magenta - ior_red) t
// (plugin/ior_at.h); real glass refracts light of the hue's dominant
// wavelength with its own index there. The fit chooses the two indices by
// least squares over the hues red to blue.
#pragma once

#include "glass/dispersion.h"
#include "glass/ramp_hues.h"

// The shader's index at t, as the fit models it: the straight line from
// ior_red at t = 0 to ior_magenta at t = 1, in double, before the library's
// one rounding to float.
inline double shader_index_at(double ior_red, double ior_magenta, double t) {
    return (ior_magenta - ior_red) * t + ior_red;
}

// The prism the index errors are translated through, at minimum deviation.
constexpr double kFitPrismApex_deg = 60.0;

struct HueIndex {
    double t;
    double wavelength_nm;  // the hue's dominant wavelength
    double glass_index;    // the glass's index there
    double shader_index;   // the shader's index at t
    // Shader minus glass: the index, and the deviation through the prism at
    // minimum deviation, in arcminutes (NaN when either index has no exit).
    double index_error;
    double deviation_error_arcmin;
};

struct HueMatch {
    double ior_red;
    double ior_magenta;
    HueIndex hues[kSpectralHueCount];
    double max_index_error;  // the largest |index_error|
    double rms_index_error;
    bool prism_exits;   // both indices of every hue leave the prism
    double max_arcmin;  // the largest |deviation_error_arcmin|
    double rms_arcmin;
};

// The hues' errors of the shader with these two indices.
HueMatch match_hues(const Dispersion& glass, double ior_red, double ior_magenta);

// The least-squares line through the points (t[k], index[k]): its values at
// t = 0 and t = 1.
void fit_line(const double* t, const double* index, int count, double* ior_red,
              double* ior_magenta);

// The fitted indices, rounded to the 32-bit floats the host holds, and their
// errors.
HueMatch fit_hues(const Dispersion& glass);
