// SPDX-License-Identifier: Apache-2.0
#include "glass/glass_params.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <vector>

#include "glass/catalogue.h"
#include "standin/printf_string.h"

namespace {

// Turns a request for a glass and a white balance into the shader's two indices and three boosts,
// with details a program can report. choose_glass clears the choice, choose_indices then finds a
// dispersion where the request has one and takes both indices, and choose_boosts runs only once
// that has succeeded. The shared GlassChoice is filled step by step, so a refusal can leave it
// half filled. A refusal travels back unchanged as a GlassVerdict, its message in the error
// string. Messages print numbers to six significant digits, except where given_number or
// file_number keeps more.
std::string number(double value) {
    return printf_string("%g", value);
}

// A value as given, in the fewest digits that read back as it: an n_d of
// 1.0000001 is not the 1 that %g would make of it.
GlassVerdict fail(std::string* error, const std::string& message,
                  GlassVerdict::Refused refused = GlassVerdict::value) {
    // A caller that wants only the verdict may pass null for the message.
    if (error != nullptr) {
        *error = message;
    }
    return {refused};
}

// Both ends of the range are accepted. A NaN fails both comparisons and so falls through to the
// refusal.
GlassVerdict check_wavelength(const char* which, double nm, std::string* error) {
    if (nm >= kShortestWavelength_nm && nm <= kLongestWavelength_nm) {
        return {};
    }
    return fail(error, std::string(which) + " wavelength " + number(nm) + " nm is outside " +
                           number(kShortestWavelength_nm) + " to " + number(kLongestWavelength_nm) +
                           " nm");
}

// Kept apart from the other refusals by its own verdict, unknown_name, so that a program can tell
// a misspelt name from a value out of range.
GlassVerdict unknown_glass(const std::string& name, std::string* error) {
    // The name itself is the calling program's to quote, beside the option
    // that gave it, and so is where to see them all.
    std::string message = "unknown glass";
    const std::vector<std::string> nearest = nearest_glass_names(name, 3);
    // The separator depends on the place in the list: one name gives "; did you mean A?", two give
    // "A or B?" and three "A, B or C?". The first place is tested before the last, so a lone name,
    // which is both, gets no "or".
    for (size_t i = 0; i < nearest.size(); ++i) {
        message += (i == 0                    ? "; did you mean "
                    : i + 1 == nearest.size() ? " or "
                                              : ", ") +
                   nearest[i];
    }
    if (!nearest.empty()) {
        message += "?";
    }
    return fail(error, message, GlassVerdict::unknown_name);
}

// The warning for a catalogue glass whose indices were taken at `wavelengths`,
// empty when its formula holds at all of them.
std::string extrapolation_warning(const CatalogueGlass& glass,
                                  const std::vector<double>& wavelengths) {
    // Gathers only the wavelengths beyond the formula's range, whose ends count as inside. With a
    // formula given from 380 nm up and indices taken at 700 and 300 nm, it holds just "300".
    std::string outside;
    for (double nm : wavelengths) {
        if (nm < glass.shortest_nm || nm > glass.longest_nm) {
            outside += (outside.empty() ? "" : " and ") + number(nm);
        }
    }
    if (outside.empty()) {
        return "";
    }
    return std::string(glass.name) + "'s formula is given for " + number(glass.shortest_nm) +
           " to " + number(glass.longest_nm) + " nm: at " + outside +
           " nm its index is extrapolated";
}

// Fills the dispersion and the choice's name for each source but given indices, which
// choose_indices deals with before calling this. `entry` is set for a catalogue glass alone; the
// caller starts it at null and later reads null as having no formula range to warn about.
GlassVerdict choose_dispersion(const GlassRequest& request, GlassChoice* choice, Dispersion* glass,
                               const CatalogueGlass** entry, std::string* error) {
    if (request.source == GlassRequest::catalogue) {
        const CatalogueGlass* found = find_glass(request.name);
        if (found == nullptr) {
            return unknown_glass(request.name, error);
        }
        choice->glass = found->name;
        choice->source = found->source;
        *glass = found->dispersion;
        *entry = found;
        return {};
    }
    if (request.source == GlassRequest::gltf) {
        // Written as a negated range so that NaN, for which every comparison is false, is refused
        // too. The same form is used for the other values checked below.
        if (!(request.ior >= kLeastIndex && request.ior <= kGreatestIndex)) {
            return fail(error, "glTF ior " + number(request.ior) + " must be from " +
                                   number(kLeastIndex) + " to " + number(kGreatestIndex));
        }
        // Zero is accepted, unlike an Abbe number of 0 below. Infinity would pass the first test,
        // having no upper limit to stop it, hence isfinite.
        if (!(request.dispersion >= 0.0) || !std::isfinite(request.dispersion)) {
            return fail(error, "glTF dispersion " + number(request.dispersion) +
                                   " must be a number from 0 up");
        }
        choice->glass = gltf_glass_name(request.ior, request.dispersion);
        *glass = gltf_dispersion(request.ior, request.dispersion);
        return {};
    }
    // What is left is a glass given by n_d and Abbe number. Here n_d must lie strictly above 1,
    // while a glTF ior of exactly 1 passes. The message uses given_number because %g would print
    // 0.9999999 as 1 and seem to refuse a different number.
    if (!(request.n_d > kLeastIndex) || !std::isfinite(request.n_d)) {
        return fail(error, "n_d " + given_number(request.n_d) + " must be a number above " +
                               number(kLeastIndex));
    }
    if (!(request.v_d > kLeastAbbeNumber) || !std::isfinite(request.v_d)) {
        return fail(error, "Abbe number " + given_number(request.v_d) + " must be a number above " +
                               number(kLeastAbbeNumber));
    }
    choice->glass =
        "Cauchy fit to n_d " + given_number(request.n_d) + ", V_d " + given_number(request.v_d);
    *glass = {Dispersion::by_cauchy, {}, cauchy_from_abbe(request.n_d, request.v_d)};
    return {};
}

// Takes the two indices directly from the request, at two wavelengths, or by the fit over the
// hues, and records how they were obtained. Wavelengths are checked before the glass is looked up,
// so a request wrong in both is refused for its wavelength.
GlassVerdict choose_indices(const GlassRequest& request, GlassChoice* choice, std::string* error) {
    // Two bare indices say nothing of the glass at other wavelengths, so this path leaves
    // has_dispersion false and the fields that depend on it at their defaults.
    if (request.source == GlassRequest::indices) {
        choice->glass = "given indices";
        for (double index : {request.ior_red, request.ior_magenta}) {
            if (!(index >= kLeastIndex && index <= kGreatestIndex)) {
                return fail(error, "indices of refraction must be from " + number(kLeastIndex) +
                                       " to " + number(kGreatestIndex) + ", not " + number(index));
            }
        }
        // The range was checked in double, and rounding cannot carry an index out of it: the
        // limits 1 and 4 are exact floats.
        choice->params.ior_red = static_cast<float>(request.ior_red);
        choice->params.ior_magenta = static_cast<float>(request.ior_magenta);
        return {};
    }
    const bool by_wavelengths = request.index_choice == IndexChoice::wavelengths;
    // The fit does not use the request's two wavelengths, so they are checked only when the
    // indices are to be taken there.
    if (by_wavelengths) {
        for (const auto& [which, nm] :
             {std::pair{"red", request.red_nm}, std::pair{"violet", request.violet_nm}}) {
            const GlassVerdict verdict = check_wavelength(which, nm, error);
            if (!verdict) {
                return verdict;
            }
        }
    }
    // Equal wavelengths are refused as well: violet at 700 nm with red at 700 nm would give one
    // index for both ends of the ramp.
    if (by_wavelengths && !(request.violet_nm < request.red_nm)) {
        return fail(error, "the violet wavelength (" + number(request.violet_nm) +
                               " nm) must be below the red one (" + number(request.red_nm) +
                               " nm)");
    }
    Dispersion glass{};
    const CatalogueGlass* entry = nullptr;
    const GlassVerdict dispersion = choose_dispersion(request, choice, &glass, &entry, error);
    // Passed on as it is, so that an unknown name stays unknown_name and does not turn into a
    // plain value error.
    if (!dispersion) {
        return dispersion;
    }
    choice->has_dispersion = true;
    choice->dispersion = glass;
    // A glass given by its n_d (--abbe, a glTF file) keeps it as given, and
    // the V_d given with it: its formula meets them only nearly.
    const bool gltf = request.source == GlassRequest::gltf;
    const bool abbe = request.source == GlassRequest::abbe;
    choice->n_d_given = gltf || abbe;
    choice->v_d_given = abbe;
    // For a catalogue glass both numbers are worked out from its formula. A glTF file gives its
    // V_d only through its dispersion, so that one is converted and v_d_given stays false.
    choice->n_d = gltf ? request.ior : abbe ? request.n_d : index_d(glass);
    choice->v_d = gltf   ? gltf_abbe_number(request.dispersion)
                  : abbe ? request.v_d
                         : abbe_number(glass);
    choice->index_choice = request.index_choice;
    if (by_wavelengths) {
        choice->red_nm = request.red_nm;
        choice->violet_nm = request.violet_nm;
        choice->params.ior_red = static_cast<float>(refractive_index(glass, request.red_nm));
        choice->params.ior_magenta = static_cast<float>(refractive_index(glass, request.violet_nm));
    } else {
        // fit_hues has already rounded its indices to floats, so these casts lose nothing.
        const HueMatch fit = fit_hues(glass);
        choice->params.ior_red = static_cast<float>(fit.ior_red);
        choice->params.ior_magenta = static_cast<float>(fit.ior_magenta);
    }
    // A dispersion formula far from any glass's (an Abbe fit to a tiny V_d,
    // say) gives indices no glass has, or none at all.
    const float given[2] = {choice->params.ior_red, choice->params.ior_magenta};
    // Tests the rounded floats, which are what the shader receives, and names the parameter at
    // fault. This relies on the first two entries of kIrisfanParameters being the red and the
    // magenta index, in the order of `given`. NaN from a broken formula is caught here too.
    for (int k = 0; k < 2; ++k) {
        const double index = static_cast<double>(given[k]);
        if (!(index >= kLeastIndex && index <= kGreatestIndex)) {
            return fail(error,
                        choice->glass + " gives " + kIrisfanParameters[k].name + " " +
                            number(index) + ", and an index must be from " + number(kLeastIndex) +
                            " to " + number(kGreatestIndex),
                        GlassVerdict::indices);
        }
    }
    // Measured from the stored floats, whichever way they were chosen, so the errors reported
    // belong to the indices in params. It must come before the warning, which reads the hues'
    // wavelengths from it.
    choice->hues = match_hues(glass, choice->params.ior_red, choice->params.ior_magenta);
    if (entry != nullptr) {
        // The wavelengths the two indices were taken at.
        std::vector<double> taken_at = {request.red_nm, request.violet_nm};
        // The fit draws on the glass's index at each hue's dominant wavelength, so those replace
        // the two requested ones as the places to check.
        if (!by_wavelengths) {
            taken_at.clear();
            for (const HueIndex& hue : choice->hues.hues) {
                taken_at.push_back(hue.wavelength_nm);
            }
        }
        choice->warning = extrapolation_warning(*entry, taken_at);
    }
    return {};
}

// Sets the three boosts, either solved for the requested white or taken from the request. With the
// user's own boosts, white is neither read nor checked, and the choice keeps balanced false.
GlassVerdict choose_boosts(const GlassRequest& request, GlassChoice* choice, std::string* error) {
    Boosts boosts = request.boosts;
    if (!request.own_boosts) {
        if (!(request.white >= kLeastWhite && request.white <= kGreatestWhite)) {
            return fail(error, "white K " + number(request.white) + " is outside " +
                                   number(kLeastWhite) + " to " + number(kGreatestWhite) +
                                   ": below, boost_cyan would fall under " + number(kLeastBoost) +
                                   "; above, boost_magenta would pass " + number(kGreatestBoost));
        }
        boosts = boosts_for_white(request.white);
        choice->balanced = true;
        choice->white = request.white;
    }
    // Applied to both kinds of boosts, the computed ones included, before anything is written to
    // params.
    for (double boost : {boosts.yellow, boosts.cyan, boosts.magenta}) {
        if (!(boost >= kLeastBoost && boost <= kGreatestBoost)) {
            return fail(error, "a boost must be from " + number(kLeastBoost) + " to " +
                                   number(kGreatestBoost) + ", not " + number(boost) +
                                   ": below, the factor and the energy turn negative in its "
                                   "range");
        }
    }
    irisfan_params& params = choice->params;
    params.boost_yellow = static_cast<float>(boosts.yellow);
    params.boost_cyan = static_cast<float>(boosts.cyan);
    params.boost_magenta = static_cast<float>(boosts.magenta);
    // The colour of what the host will hold, not of the unrounded boosts.
    choice->mean = mean_colour({params.boost_yellow, params.boost_cyan, params.boost_magenta});
    return {};
}

}  // namespace

// A number as the user or the file gave it: the shortest digits that read
// back. One that is exactly a 32-bit float, as a file written from floats
// gives it, is shown by the float's digits: 1.52, not 1.5199999809265137.
std::string given_number(double value) {
    // The shortest form of a double takes at most 24 characters, as in -2.2250738585072014e-308,
    // so to_chars cannot run out of room. It writes no terminating zero, so the string is built
    // from the end pointer.
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

std::string file_number(double value) {
    const std::string digits = given_number(value);
    // Nine significant digits or fewer are as many as a float's text needs;
    // within a float's normal range such a number reads as the float nearest.
    size_t significant = 0;
    // Counts from the first nonzero digit and stops at the exponent: 0.620000005 has nine, 1e-07
    // has one. The sign and the point are passed over.
    for (size_t i = 0; i < digits.size() && digits[i] != 'e'; ++i) {
        if (digits[i] >= '1' && digits[i] <= '9') {
            ++significant;
        } else if (digits[i] == '0' && significant > 0) {
            ++significant;
        }
    }
    const float single = static_cast<float>(value);
    const bool in_float_range = std::fabs(value) >= FLT_MIN && std::fabs(value) <= FLT_MAX;
    // Either test is enough. 0.620000005 is not exactly a float but has nine digits, so it is
    // shown as 0.62; 0.1234567891 has ten and is no float, so it keeps its digits. Zero lies below
    // FLT_MIN but passes by being exact.
    if (static_cast<double>(single) == value || (significant <= 9 && in_float_range)) {
        char text[32];
        return std::string(text, std::to_chars(text, text + sizeof text, single).ptr);
    }
    return digits;
}

// Uses file_number because a file's floats reach here widened to double: a dispersion of
// 0.30000001192092896 is named 0.3.
std::string gltf_glass_name(double ior, double dispersion) {
    return "gltf: ior " + file_number(ior) + ", dispersion " + file_number(dispersion);
}

// The reset lets one GlassChoice serve several requests in turn, with no name, flag or warning
// left from the last. Where both the glass and the white are bad, only the glass is reported.
GlassVerdict choose_glass(const GlassRequest& request, GlassChoice* choice, std::string* error) {
    *choice = GlassChoice{};
    const GlassVerdict indices = choose_indices(request, choice, error);
    return indices ? choose_boosts(request, choice, error) : indices;
}

// Fills in a request and goes through choose_glass, so the same limits and messages apply. The
// verdict is reduced to a bool: the caller learns why it failed from the message alone.
bool choose_gltf_glass(double ior, double dispersion, double white, GlassChoice* choice,
                       std::string* error) {
    GlassRequest request;
    request.source = GlassRequest::gltf;
    request.ior = ior;
    request.dispersion = dispersion;
    request.white = white;
    return static_cast<bool>(choose_glass(request, choice, error));
}

// Works in a local choice and copies out only on success, so after a refusal the caller's params
// and warning are as they were.
GlassVerdict glass_shader_params(const std::string& name, double white, irisfan_params* params,
                                 std::string* error, IndexChoice index_choice,
                                 std::string* warning) {
    GlassRequest request;
    request.name = name;
    request.white = white;
    request.index_choice = index_choice;
    GlassChoice choice;
    const GlassVerdict verdict = choose_glass(request, &choice, error);
    if (!verdict) {
        return verdict;
    }
    *params = choice.params;
    if (warning != nullptr) {
        *warning = choice.warning;
    }
    return {};
}
