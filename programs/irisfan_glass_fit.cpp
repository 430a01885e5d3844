// SPDX-License-Identifier: Apache-2.0
#include "programs/irisfan_glass_fit.h"

#include <cmath>
#include <vector>

#include "programs/json_writer.h"
#include "standin/printf_string.h"

namespace {

// An infinite or NaN angle stands for a ray with no exit angle, so it prints as "no exit" and
// never as "inf" or "nan" text.
std::string arcmin_text(double value) {
    return std::isfinite(value) ? printf_string("%.2f arcmin", value) : "no exit";
}

}  // namespace

// The line ends without a newline, because both users add their own: hue_errors_table below, and
// the row that format_table puts it in.
std::string hue_errors_line(const HueMatch& match) {
    return "largest " + printf_string("%.6f", match.max_index_error) + " (" +
           arcmin_text(match.max_arcmin) + "), rms " +
           printf_string("%.6f", match.rms_index_error) + " (" + arcmin_text(match.rms_arcmin) +
           ") through a " + printf_string("%g", kFitPrismApex_deg) +
           " deg prism at minimum deviation";
}

std::string hue_errors_table(const HueMatch& match) {
    std::string out =
        "the shader's index at the ramp's pure hues against the glass's at each hue's dominant\n"
        "wavelength (the fit: least squares over red to blue)\n"
        "  hue        t  wavelength     glass n   shader n       error  through the prism\n";
    // kRampHues and match.hues are read with the same index h, so the two must list the hues in
    // the same order.
    for (int h = 0; h < kSpectralHueCount; ++h) {
        const HueIndex& hue = match.hues[h];
        // The widths here follow the heading above, so change both together. The string behind
        // c_str() is a temporary that lives until the whole statement ends, which is after
        // printf_string has read it.
        out += printf_string("  %-7s  %.1f  %7.2f nm  %9.7f  %9.7f  %+10.7f  %s\n",
                             kRampHues[h].name, hue.t, hue.wavelength_nm, hue.glass_index,
                             hue.shader_index, hue.index_error,
                             std::isfinite(hue.deviation_error_arcmin)
                                 ? printf_string("%+.2f arcmin", hue.deviation_error_arcmin).c_str()
                                 : "no exit");
    }
    // Magenta is taken as the last entry of kRampHues; a hue added after it would be printed here
    // in its place.
    const RampHue& magenta = kRampHues[kRampHueCount - 1];
    out += std::string("  ") + magenta.name + "  " + printf_string("%.1f", magenta.t) +
           "  none: magenta mixes the two ends of the spectrum, not a spectral colour\n";
    return out + "  " + hue_errors_line(match) + "\n";
}

// The hues are finished JSON text before the outer object is built around them. Magenta gets no
// entry here, while the table gives it a row without figures.
std::string hue_errors_json(const HueMatch& match) {
    std::vector<std::string> hues;
    for (int h = 0; h < kSpectralHueCount; ++h) {
        const HueIndex& hue = match.hues[h];
        hues.push_back(json_object({{"name", json_string(kRampHues[h].name)},
                                    {"t", json_number(hue.t, 9)},
                                    {"wavelength_nm", json_number(hue.wavelength_nm, 9)},
                                    {"glass_index", json_number(hue.glass_index, 9)},
                                    {"shader_index", json_number(hue.shader_index, 9)},
                                    {"index_error", json_number(hue.index_error, 9)},
                                    {"arcmin", json_number(hue.deviation_error_arcmin, 9)}}));
    }
    return json_object({{"max_index_error", json_number(match.max_index_error, 9)},
                        {"rms_index_error", json_number(match.rms_index_error, 9)},
                        {"max_arcmin", json_number(match.max_arcmin, 9)},
                        {"rms_arcmin", json_number(match.rms_arcmin, 9)},
                        {"hues", json_array(hues)}});
}
