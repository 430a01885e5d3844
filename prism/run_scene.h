// SPDX-License-Identifier: Apache-2.0
// A whole run: photons traced on many threads, then the picture drawn.
#pragma once

#include <cstdint>
#include <optional>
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

// One beam's fan as the picture, the screen and the angles see it.
struct BeamResult {
    LinearImage image;           // the beam and its fan; inside the white beam about 1
    std::vector<double> screen;  // energy landed per pixel of the screen, three a pixel
    // Out of the glass, by deviation (fixed point, angle_bins); with a
    // reference beam only, to compare the two.
    std::vector<int64_t> luminance;
};

// The reference beam's fan, and its photons by how they ended (the white
// beam's are in its RunTotals).
struct ReferenceResult {
    BeamResult beam;
    uint64_t outcomes[kPhotonOutcomeCount];
};

struct RunResult {
    Frame frame;
    AngleBins angle_bins;
    uint64_t drawn_paths;  // of each beam
    double seconds;
    // The white beam, the library's: its table, its photons at the ramp's
    // pure hues, and its fan.
    RunTotals totals;
    HueBandTotals hues;
    BeamResult white;
    // With a reference glass.
    std::optional<ReferenceResult> reference;
};

RunResult run_scene(const RunRequest& request);
