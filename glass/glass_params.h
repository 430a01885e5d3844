// SPDX-License-Identifier: Apache-2.0
// From a glass and a white balance to the shader's five parameters: the plain
// entry for any program that sets up an irisfan material.
#pragma once

#include <string>

#include "glass/hue_fit.h"
#include "glass/white_balance.h"
#include "irisfan/params.h"

// The accepted ranges.
constexpr double kShortestWavelength_nm = 300.0;
constexpr double kLongestWavelength_nm = 1000.0;
// An index of refraction given directly lies from 1 to 4, and n_d above 1;
// an Abbe number lies above 0.
constexpr double kLeastIndex = 1.0;
constexpr double kGreatestIndex = 4.0;
constexpr double kLeastAbbeNumber = 0.0;
// t = 0 is red and the ramp's far end violet-magenta, so ior_red is taken
// at the red end of the visible spectrum and ior_magenta at the violet end.
constexpr double kDefaultRed_nm = 700.0;
constexpr double kDefaultViolet_nm = 400.0;

// How the two indices are taken from a glass's dispersion.
enum class IndexChoice {
    fit,          // least squares at the ramp's pure hues (glass/hue_fit.h)
    wavelengths,  // the glass's index at red_nm and at violet_nm
};
// Measured through a 60-degree prism against the glass's real spectrum
// (docs/reference-beam.md), the fit puts the worst hue three to four and a half
// times nearer where real glass sends it than the indices at 700 and 400 nm,
// for every glass of the catalogue.
constexpr IndexChoice kDefaultIndexChoice = IndexChoice::fit;

// The glass of a scene that names none: the catalogue's crown glass at the
// default wavelengths, rounded (1.513 at 700 nm, 1.531 at 400 nm), with no
// boost.
constexpr irisfan_params kDefaultGlass = {1.513f, 1.531f, 0.0f, 0.0f, 0.0f};

struct GlassRequest {
    // Where the indices come from.
    enum Source { catalogue, abbe, indices, gltf } source = catalogue;
    std::string name;             // catalogue: the glass's name
    double n_d = 0.0, v_d = 0.0;  // abbe: n_d and the Abbe number
    // gltf: a material's KHR_materials_ior and KHR_materials_dispersion
    // (glass/dispersion.h has the formula).
    double ior = 1.5, dispersion = 0.0;
    double ior_red = 0.0;  // indices: given directly
    double ior_magenta = 0.0;
    IndexChoice index_choice = kDefaultIndexChoice;  // catalogue and abbe
    double red_nm = kDefaultRed_nm;                  // by wavelengths: where each index is taken
    double violet_nm = kDefaultViolet_nm;
    // The boosts: balanced to white K, or the user's own.
    bool own_boosts = false;
    double white = 1.0;
    Boosts boosts{};
};

struct GlassChoice {
    std::string glass;            // the catalogue name, or what the indices came from
    std::string source;           // the formula's source; empty when not from the catalogue
    bool has_dispersion = false;  // n_d, V_d, the dispersion and the wavelengths mean something
    double n_d = 0.0, v_d = 0.0;
    // Each as given (--abbe, a glTF file's ior), not taken from a formula.
    bool n_d_given = false, v_d_given = false;
    // The glass's index at every wavelength, for a host that refracts real
    // wavelengths with it.
    Dispersion dispersion{};
    IndexChoice index_choice = kDefaultIndexChoice;
    double red_nm = 0.0, violet_nm = 0.0;  // by wavelengths only
    HueMatch hues{};        // with a dispersion: the chosen indices' errors at the hues
    bool balanced = false;  // the boosts were chosen for white K
    double white = 0.0;
    irisfan_params params{};
    Rgb mean{};  // mean outgoing energy of a white photon of energy 1
    // Not empty when an index was taken where the catalogue glass's formula is
    // extrapolated: what to warn of, with the formula's range.
    std::string warning;
};

// What choose_glass made of a request: true when it chose the glass, else
// which part it refused, so that a program can say so under the option that
// gave that part.
struct GlassVerdict {
    enum Refused {
        nothing,
        unknown_name,  // no catalogue glass has the name
        indices,       // the glass's formula gave an index outside kLeastIndex to kGreatestIndex,
                       // or none
        value,         // a value of the request outside its range
    } refused = nothing;
    explicit operator bool() const { return refused == nothing; }
};

// Works out the five parameters. On bad input says what it refused, with a
// message that says what is wrong and what is accepted.
GlassVerdict choose_glass(const GlassRequest& request, GlassChoice* choice, std::string* error);

// What a glTF material's glass is called: "gltf: ior 1.5, dispersion 0.3".
std::string gltf_glass_name(double ior, double dispersion);

// A number as the user gave it: the shortest digits that read back.
std::string given_number(double value);
// A number as a file wrote it from a 32-bit float, exactly
// (1.5199999809265137) or to a float's nine digits (0.620000005): the
// float's shortest digits (1.52, 0.62). Any other number as given_number.
std::string file_number(double value);

// The glass of a glTF material (its KHR_materials_ior and
// KHR_materials_dispersion), by the default choice of indices and balanced to
// white K, as choose_glass gives it: the five parameters, the name, and the
// index at every wavelength in choice->dispersion.
bool choose_gltf_glass(double ior, double dispersion, double white, GlassChoice* choice,
                       std::string* error);

// The short form for a scene: a catalogue glass, balanced to white K, its
// indices by the default choice unless another is asked for. `warning`, when
// not null, gets the choice's; on failure, what was refused.
GlassVerdict glass_shader_params(const std::string& name, double white, irisfan_params* params,
                                 std::string* error, IndexChoice index_choice = kDefaultIndexChoice,
                                 std::string* warning = nullptr);
