// SPDX-License-Identifier: Apache-2.0
// The white beam beside the reference beam: where each pure hue of the ramp
// goes in both, what lands from each, and how wide each fan is.
#pragma once

#include <cstdint>

#include "glass/dispersion.h"
#include "glass/ramp_hues.h"
#include "prism/run_scene.h"

// The share of a fan's luminance whose spread is its width.
constexpr double kFanWidthShare = 0.9;

struct HueComparison {
    const char* name;
    double t;
    uint64_t photons;      // of the white beam, in the hue's band (hue_bands.h)
    double irisfan_deg;    // their mean deviation; NaN when the band is empty
    double irisfan_along;  // their mean place on the screen; NaN when none landed
    bool has_wavelength;   // magenta has none
    double wavelength_nm;  // the hue's dominant wavelength
    double reference_deg;  // where the reference sends light of that wavelength
    double reference_along;
    double error_arcmin;  // irisfan minus reference
};

struct BeamComparison {
    HueComparison hues[kRampHueCount];
    // What landed on the screen, per photon sent.
    double white_mean[3];
    double reference_mean[3];
    double white_width_deg;  // the angle holding kFanWidthShare of the luminance
    double reference_width_deg;
};

// From a run with a reference beam of `glass`.
BeamComparison compare_beams(const RunResult& run, const SceneGeometry& scene,
                             const Dispersion& glass, uint64_t photons);
