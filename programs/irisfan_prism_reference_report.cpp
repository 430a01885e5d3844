// SPDX-License-Identifier: Apache-2.0
#include "programs/irisfan_prism_reference_report.h"

#include <cmath>
#include <vector>

#include "programs/json_writer.h"
#include "standin/printf_string.h"

namespace {

// As the run's other numbers.
constexpr int kDigits = 12;

// Renders one BeamComparison twice, as aligned text for the table and as a JSON object for the
// report. Both walk the same hues and then give the mean colours and fan widths, so a quantity
// added to one usually belongs in the other. The text rounds for reading and puts a dash for a
// value that is not finite, while the JSON keeps twelve digits.
std::string json_triple(const double values[3]) {
    return json_array({json_number(values[0], kDigits), json_number(values[1], kDigits),
                       json_number(values[2], kDigits)});
}

std::string colour_text(const double c[3]) {
    return printf_string("%.4f", c[0]) + " " + printf_string("%.4f", c[1]) + " " +
           printf_string("%.4f", c[2]);
}

// The pattern must take exactly one double. NaN and both infinities come out as "-", so a hue
// without photons does not print "nan" in the table.
std::string or_dash(const char* pattern, double value) {
    return std::isfinite(value) ? printf_string(pattern, value) : "-";
}

}  // namespace

std::string reference_table_text(const BeamComparison& comparison, const std::string& glass) {
    std::string text = "\nreference beam: " + glass +
                       ", its own index at each wavelength, equal energy from 380 to 780 nm\n"
                       "  hue      t     irisfan  wavelength  reference     error\n"
                       "                   (deg)        (nm)      (deg)  (arcmin)\n";
    for (const HueComparison& hue : comparison.hues) {
        // Numbers are formatted first and padded as strings, which lets "-" and "none" line up
        // with the figures above and below. The error carries its sign: 0.01 degrees is 0.6
        // arcminutes, shown as "+0.60".
        text += printf_string(
            "  %-7s  %.1f  %10s  %10s  %9s  %8s%s\n", hue.name, hue.t,
            or_dash("%.5f", hue.irisfan_deg).c_str(),
            hue.has_wavelength ? printf_string("%.2f", hue.wavelength_nm).c_str() : "none",
            or_dash("%.5f", hue.reference_deg).c_str(), or_dash("%+.2f", hue.error_arcmin).c_str(),
            hue.has_wavelength ? "" : "  (not a spectral colour: no wavelength)");
    }
    text += "  (irisfan: the mean deviation of the white beam's photons within " +
            printf_string("%g", kHueBandHalfWidth) +
            " of the hue's t;\n"
            "   wavelength: the hue's dominant wavelength from D65 white; reference: where the "
            "glass sends it)\n";
    text += "mean colour on the screen, per photon  irisfan " + colour_text(comparison.white_mean) +
            "   reference " + colour_text(comparison.reference_mean) + "\n";
    // The share is a fraction, shown as a percentage: 0.9 would print as 90.
    text += "fan width, middle " + printf_string("%g", 100.0 * kFanWidthShare) +
            "% of the luminance    irisfan " + or_dash("%.4f", comparison.white_width_deg) +
            " deg   reference " + or_dash("%.4f", comparison.reference_width_deg) + " deg\n";
    return text;
}

std::string reference_json(const BeamComparison& comparison, const std::string& glass) {
    std::vector<std::string> hues;
    for (const HueComparison& hue : comparison.hues) {
        // The photon count behind the hue's mean appears here but not in the text table. The
        // wavelength is passed on as a plain number, without the has_wavelength flag that the
        // table uses for its wording.
        hues.push_back(json_object({{"name", json_string(hue.name)},
                                    {"t", json_number(hue.t, kDigits)},
                                    {"photons", json_whole(hue.photons)},
                                    {"irisfan_deg", json_number(hue.irisfan_deg, kDigits)},
                                    {"wavelength_nm", json_number(hue.wavelength_nm, kDigits)},
                                    {"reference_deg", json_number(hue.reference_deg, kDigits)},
                                    {"error_arcmin", json_number(hue.error_arcmin, kDigits)}}));
    }
    return json_object_of_lines({
        {"glass", json_string(glass)},
        {"hues", json_array_of_lines(hues, 2)},
        {"mean_colour", json_object({{"irisfan", json_triple(comparison.white_mean)},
                                     {"reference", json_triple(comparison.reference_mean)}})},
        {"fan_width_deg",
         json_object({{"irisfan", json_number(comparison.white_width_deg, kDigits)},
                      {"reference", json_number(comparison.reference_width_deg, kDigits)}})},
    });
}
