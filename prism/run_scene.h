// SPDX-License-Identifier: Apache-2.0
// A whole run: photons traced on many threads, then the picture drawn.
#pragma once

#include <cstdint>
#include <vector>

#include "glass/dispersion.h"
#include "prism/fan_spread.h"
#include "prism/frame.h"
#include "prism/hue_bands.h"
#include "prism/photon_stream.h"
#include "prism/raster.h"
#include "prism/run_totals.h"

struct ProgressBar;

struct RunRequest {
    const SceneSetup* setup;
    uint64_t photons;
    uint64_t seed;
    Sampling sampling;
    unsigned threads;
    int width;
    int height;
    ProgressBar*
        progress;  // may be null; shows the tracing and the drawing, left for the caller to finish
    // The glass of the reference beam (reference_beam.h), traced beside the
    // white one; null for none.
    const Dispersion* reference = nullptr;
};

// A beam's photons that came out of the glass, apart from those caught by
// total internal reflection, which the screen does not count.
struct ReferenceTotals {
    uint64_t missed_glass;
    uint64_t left_glass;
    uint64_t lost_tir;
    uint64_t stopped_at_bound;
    uint64_t landed;
};

// One beam's fan as the screen and the angles see it.
struct BeamFan {
    LinearImage image;               // the beam and its fan, drawn as the white beam's
    std::vector<double> screen;      // energy landed per pixel of the screen, three a pixel
    std::vector<int64_t> luminance;  // out of the glass, by deviation (fixed point)
};

struct RunResult {
    RunTotals totals;
    Frame frame;
    LinearImage image;           // the beam and the fan; the white beam is about 1
    std::vector<double> screen;  // energy landed per pixel of the screen, three a pixel
    uint64_t drawn_paths;
    double seconds;
    HueBandTotals hues;  // the white beam's photons at the ramp's pure hues
    // With a reference glass: its beam, and both beams' luminance by deviation.
    bool has_reference;
    ReferenceTotals reference_totals;
    BeamFan reference;
    AngleBins angle_bins;
    std::vector<int64_t> white_luminance;
};

RunResult run_scene(const RunRequest& request);
