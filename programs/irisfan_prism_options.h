// SPDX-License-Identifier: Apache-2.0
// The command line of irisfan-prism.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "glass/glass_params.h"
#include "irisfan/params.h"
#include "prism/photon_stream.h"
#include "programs/command_line.h"
#include "programs/scene_run_options.h"

struct PrismOptions {
    uint64_t photons = 1000000;
    unsigned threads = 0;  // 0: threads_to_run() chooses
    uint64_t seed = 1;
    double apex_deg = 60.0;
    bool incidence_min = true;  // minimum deviation at the mid index
    double incidence_deg = 0.0;
    // A catalogue glass balanced to white K; empty: the default glass.
    std::string glass;
    double white = 1.0;
    IndexChoice index_choice = kDefaultIndexChoice;  // with --glass
    // With --glass: a second beam of the glass's real spectrum beside the
    // white one (prism/reference_beam.h).
    bool reference = false;
    // Parameters named on the command line; they win over any other source.
    irisfan_params params_given{};
    bool param_is_given[kIrisfanParameterCount] = {};
    std::string out = "prism.png";
    std::optional<std::string> json;  // none unless given; given empty, refused
    std::string library;              // empty: the built library beside the program
    int width = 960;
    int height = 540;
    Sampling sampling = Sampling::stratified;
    bool quiet = false;
};

// Reads the arguments into `options`. On help, *text is the help; on a
// refusal, the message, which names the option and the value.
Parsed parse_prism_options(int argc, const char* const* argv, PrismOptions* options,
                           std::string* text);

// The five parameters of the run: the default glass or the one named by
// --glass, then each parameter given by name. On a source that cannot give
// them returns false with a message naming its option. `warning`, when not
// null, gets what to warn of: a glass's formula extrapolated.
bool resolve_params(const PrismOptions& options, irisfan_params* params, std::string* error,
                    std::string* warning = nullptr);
