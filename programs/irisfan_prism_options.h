// The command line of irisfan-prism.
#pragma once

#include <cstdint>
#include <string>

#include "irisfan/params.h"
#include "prism/photon_stream.h"

// The shader's five parameters in block order, by the names the options and
// the JSON use.
constexpr int kParamCount = 5;
extern const char* const kParamNames[kParamCount];
extern float irisfan_params::*const kParamFields[kParamCount];

constexpr unsigned kMaxThreads = 64;

struct PrismOptions {
    uint64_t photons = 1000000;
    unsigned threads = 0;  // 0: one a core, at most kMaxThreads
    uint64_t seed = 1;
    double apex_deg = 60.0;
    bool incidence_min = true;  // minimum deviation at the mid index
    double incidence_deg = 0.0;
    // A catalogue glass balanced to white K; empty: the default glass.
    std::string glass;
    double white = 1.0;
    bool white_given = false;
    // Parameters named on the command line; they win over any other source.
    irisfan_params params_given{};
    bool param_is_given[kParamCount] = {};
    std::string out = "prism.png";
    std::string json;     // empty: none
    std::string library;  // empty: find_default_library's
    int width = 960;
    int height = 540;
    Sampling sampling = Sampling::stratified;
    bool quiet = false;
    bool help = false;
    bool version = false;
};

// Reads the arguments into `options`. On bad input returns false with a
// message that names the option and the value.
bool parse_options(int argc, const char* const* argv, PrismOptions* options, std::string* error);

// The five parameters of the run: the default glass or the one named by
// --glass, then each parameter given by name. On a source that cannot give them returns false with
// a message naming its option.
bool resolve_params(const PrismOptions& options, irisfan_params* params, std::string* error);

// The --help text.
std::string usage_text();

// The --version text.
std::string version_text();
