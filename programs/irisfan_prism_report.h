// SPDX-License-Identifier: Apache-2.0
// The table of a run, as text for people and as JSON for scripts.
#pragma once

#include <string>

#include "prism/beam_comparison.h"
#include "prism/run_scene.h"

// The prism's angles as the command line gave them, the incidence of minimum
// deviation as worked out: a tiny angle given in degrees would not come back
// the same from the scene's radians.
struct PrismAngles {
    double apex_deg;
    double incidence_deg;
    bool incidence_given;  // else the incidence of minimum deviation
};

struct RunReport {
    const SceneSetup* setup;
    const RunResult* run;
    uint64_t photons;
    uint64_t seed;
    unsigned threads;
    PrismAngles angles;
    // With a reference beam: the comparison, and the glass's name.
    const BeamComparison* comparison = nullptr;
    std::string reference_glass;
};

// One row of the table: the photons of one band of spectrum position.
struct BandRow {
    double t_lo;
    double t_hi;
    uint64_t photons;
    double deviation_deg;  // mean measured
    double predicted_deg;  // through an ideal prism of the mean entry index
    bool predicted_exits;  // that prism lets the ray out at its second face
    double entry_index;    // mean
    double exit_index;     // mean
};

BandRow band_row(const RunReport& report, int band);

// The table's first lines, known before the run: the photons, the seed, the
// scene and the parameters; printed before the progress bar.
std::string table_head_text(const SceneSetup& setup, uint64_t photons, uint64_t seed,
                            const PrismAngles& angles);
// The rest, from the run's results.
std::string table_text(const RunReport& report);
std::string json_text(const RunReport& report);
