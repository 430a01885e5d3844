// A whole run: photons traced on many threads, then the picture drawn.
#pragma once

#include <cstdint>
#include <vector>

#include "prism/frame.h"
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
    ProgressBar* progress;  // may be null
};

struct RunResult {
    RunTotals totals;
    Frame frame;
    LinearImage image;           // the beam and the fan; the white beam is about 1
    std::vector<double> screen;  // energy landed per pixel of the screen, three a pixel
    uint64_t drawn_paths;
    double seconds;
};

RunResult run_scene(const RunRequest& request);
