// SPDX-License-Identifier: Apache-2.0
// What irisfan-caustics prints and writes as JSON about a run.
#pragma once

#include <string>
#include <vector>

#include "caustics/caustic_difference.h"
#include "caustics/hue_landing.h"
#include "caustics/photon_passes.h"
#include "caustics/scene_glass.h"

// One phase of the run and the wall time it took.
struct PhaseTime {
    const char* name;
    double seconds;
};

struct CausticsReport {
    std::string scene_name;  // as given
    std::string scene_file;  // the file read
    const Scene* scene;
    const SceneGlass* glass;
    bool glass_from_catalogue;  // --glass: else each material's own glTF glass
    uint64_t photons;           // each pass's
    int passes;
    uint64_t seed;
    unsigned threads;
    int width, height;
    const PassesResult* irisfan;
    const PassesResult* reference;        // null without --reference
    const CausticDifference* difference;  // with --reference
    const CausticNoise* noise;            // with --reference
    HueLandings hues;                     // with --reference
    bool has_hues;  // the caustic is one spectrum, whose hues are worth a table
    std::vector<PhaseTime> phases;
};

// The lines known before the run: the scene, its defaults and its glass.
std::string scene_text(const CausticsReport& report);
// What the photons did and what was written.
std::string run_text(const CausticsReport& report);
std::string json_text(const CausticsReport& report);
