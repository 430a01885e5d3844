// SPDX-License-Identifier: Apache-2.0
#include "programs/irisfan_prism_report.h"

#include <cmath>
#include <vector>

#include "glass/angle.h"
#include "prism/prism_formula.h"
#include "programs/counted.h"
#include "programs/irisfan_prism_reference_report.h"
#include "programs/json_writer.h"
#include "programs/parameters.h"
#include "programs/shortest_float.h"
#include "standin/printf_string.h"

namespace {

// The JSON's numbers: twelve digits, a mean over no photons null.
constexpr int kJsonDigits = 12;

// Each component is converted on its own, so one that is not finite becomes null while the other
// two keep their numbers.
std::string json_triple(const double values[3]) {
    return json_array({json_number(values[0], kJsonDigits), json_number(values[1], kJsonDigits),
                       json_number(values[2], kJsonDigits)});
}

// Each outcome the prism's photons can have (all but absorbed), its key in
// the JSON and its words in the table, in the order both show them.
struct OutcomeText {
    PhotonOutcome outcome;
    const char* key;
    const char* words;
};
// table_text and json_text both walk this array, so a row added here appears in both outputs. The
// keys are what scripts read and need not match the enumerators: left_scene is written as
// missed_screen.
const OutcomeText kOutcomeTexts[] = {
    {PhotonOutcome::landed, "landed", "landed on the screen"},
    {PhotonOutcome::left_scene, "missed_screen", "left the glass and missed the screen"},
    {PhotonOutcome::missed_glass, "missed_glass", "missed the prism"},
    {PhotonOutcome::lost_tir, "lost_tir", "lost to total internal reflection"},
    {PhotonOutcome::stopped_at_bound, "stopped_in_glass", "stopped in the glass after 8 hits"},
    {PhotonOutcome::not_sent_on, "not_sent_on", "not sent on by the shader"},
    {PhotonOutcome::bad_energy, "bad_energy", "sent on with a negative or non-finite energy"},
    {PhotonOutcome::other, "other", "any other"},
};
static_assert(kMaxGlassHits == 8, "the words of stopped_in_glass give the bound");

// A band's predicted deviation where the ideal prism has no exit for its index.
constexpr const char* kNoExit = "no exit";

}  // namespace

// Works out one band's means from the sums of the run. Both outputs take their rows from here, so
// they differ in formatting only. `band` must lie from 0 to kBandCount - 1, as it indexes the
// totals unchecked.
BandRow band_row(const RunReport& report, int band) {
    const BandTotals& totals = report.run->totals.bands[band];
    const SceneGeometry& scene = report.setup->geometry;
    BandRow row{};
    // The cast makes this a floating-point division; in whole numbers each lower edge would be 0.
    // With ten bands, band 3 runs from 0.3 to 0.4.
    row.t_lo = static_cast<double>(band) / kBandCount;
    row.t_hi = static_cast<double>(band + 1) / kBandCount;
    row.photons = totals.photons;
    const double count = static_cast<double>(totals.photons);
    // The sum is in radians, so the mean is taken first and then turned into degrees. A band
    // without photons has no mean and gets NAN, which json_number writes as null and table_text
    // never prints.
    row.deviation_deg = totals.photons > 0 ? degrees(totals.deviation / count) : NAN;
    row.entry_index = totals.photons > 0 ? totals.entry_index / count : NAN;
    row.exit_index = totals.photons > 0 ? totals.exit_index / count : NAN;
    row.predicted_deg = degrees(prism_deviation(scene.apex, scene.incidence, row.entry_index));
    // A finite prediction is the sign that the ray gets out. False alone does not prove that the
    // prism turned it back, since an empty band has no index to predict from; callers look at
    // photons as well.
    row.predicted_exits = std::isfinite(row.predicted_deg);
    return row;
}

std::string table_head_text(const SceneSetup& setup, uint64_t photons, uint64_t seed,
                            const PrismAngles& angles) {
    std::string text = counted(photons, "photon");
    // An angle given is echoed as given: the shortest decimal of its double.
    const std::string incidence = angles.incidence_given
                                      ? shortest_double(angles.incidence_deg)
                                      : printf_string("%.6g", angles.incidence_deg);
    // uint64_t is a different type from one platform to another, while %llu takes exactly unsigned
    // long long, hence the cast here and at the other counts.
    text += printf_string(", seed %llu, apex %s deg, incidence %s deg\n",
                          static_cast<unsigned long long>(seed),
                          shortest_double(angles.apex_deg).c_str(), incidence.c_str());
    text += parameter_pairs(setup.params, "  ") + "\n\n";
    return text;
}

std::string table_text(const RunReport& report) {
    const RunTotals& totals = report.run->totals;
    std::string text;
    text += "   t band    photons  deviation  predicted   entry index  exit index\n";
    text += "                          (deg)      (deg)\n";
    for (int b = 0; b < kBandCount; ++b) {
        const BandRow row = band_row(report, b);
        // An empty band keeps its line, with dashes for the means, so the table has the same
        // number of lines in every run.
        if (row.photons == 0) {
            text +=
                printf_string("  %.1f-%.1f  %9d          -          -             -           -\n",
                              row.t_lo, row.t_hi, 0);
            continue;
        }
        // Both forms are nine characters wide, so the index columns stay aligned: 42.12345 gets
        // one leading space and "no exit" gets two.
        const std::string predicted = row.predicted_exits
                                          ? printf_string("%9.5f", row.predicted_deg)
                                          : printf_string("%9s", kNoExit);
        text +=
            printf_string("  %.1f-%.1f  %9llu  %9.5f  %s   %11.7f  %10.7f\n", row.t_lo, row.t_hi,
                          static_cast<unsigned long long>(row.photons), row.deviation_deg,
                          predicted.c_str(), row.entry_index, row.exit_index);
    }
    text +=
        "  (predicted: an ideal prism of the band's mean entry index, \"no exit\" where it turns\n"
        "   the ray back at the second face; the shader refracts at the exit face with the index\n"
        "   it re-estimates from the photon's colour, shown last)\n\n";
    // The photons traced, not those that landed, so the energy per photon below also spreads over
    // the lost ones: 500 out from 1000 photons prints as 0.500000. It must not be 0; --photons
    // starts at 1.
    const double n = static_cast<double>(report.photons);
    text += printf_string("energy in   (r, g, b)  %.10g  %.10g  %.10g\n", totals.energy_in[0],
                          totals.energy_in[1], totals.energy_in[2]);
    text += printf_string(
        "energy out  (r, g, b)  %.10g  %.10g  %.10g\n"
        "            per photon %.6f  %.6f  %.6f\n",
        totals.energy_out[0], totals.energy_out[1], totals.energy_out[2], totals.energy_out[0] / n,
        totals.energy_out[1] / n, totals.energy_out[2] / n);
    text += printf_string(
        "red-blue tie (t >= 0.8 re-estimated as red, refracted with ior_red at the exit): "
        "%llu\n",
        static_cast<unsigned long long>(totals.red_blue_tie));
    text += "photons by outcome, each in one:\n";
    for (const OutcomeText& outcome : kOutcomeTexts) {
        text +=
            printf_string("  %s: %llu\n", outcome.words,
                          static_cast<unsigned long long>(outcome_count(totals, outcome.outcome)));
    }
    // The pointer is null when the run had no reference beam, and the table then ends with the
    // outcomes.
    if (report.comparison != nullptr) {
        text += reference_table_text(*report.comparison, report.reference_glass);
    }
    return text;
}

// Builds each value as JSON text first and joins them at the end, so the order of the lists below
// is the order in the document.
std::string json_text(const RunReport& report) {
    const RunTotals& totals = report.run->totals;
    // The parameters as the 32-bit floats the host holds, each the shortest
    // decimal that reads back as its float.
    std::vector<JsonMember> params;
    for (const IrisfanParameter& parameter : kIrisfanParameters) {
        params.push_back({parameter.name, json_float(report.setup->params.*parameter.field)});
    }
    std::vector<std::string> bands;
    for (int b = 0; b < kBandCount; ++b) {
        const BandRow row = band_row(report, b);
        // predicted_deg can take three forms: a number, the string "no exit" for a band with
        // photons whose ideal prism has no exit, or null when an empty band has no finite
        // prediction. Scripts must be ready for each.
        const bool no_exit = row.photons > 0 && !row.predicted_exits;
        bands.push_back(json_object({
            {"t_lo", json_fixed(row.t_lo, 1)},
            {"t_hi", json_fixed(row.t_hi, 1)},
            {"photons", json_whole(row.photons)},
            {"deviation_deg", json_number(row.deviation_deg, kJsonDigits)},
            {"predicted_deg",
             no_exit ? json_string(kNoExit) : json_number(row.predicted_deg, kJsonDigits)},
            {"entry_index", json_number(row.entry_index, kJsonDigits)},
            {"exit_index", json_number(row.exit_index, kJsonDigits)},
        }));
    }
    // Used for the outcomes object and for the single members beside it, so the two places cannot
    // disagree.
    auto count = [&totals](PhotonOutcome outcome) {
        return json_whole(outcome_count(totals, outcome));
    };
    std::vector<JsonMember> outcomes;
    for (const OutcomeText& outcome : kOutcomeTexts) {
        outcomes.push_back({outcome.key, count(outcome.outcome)});
    }
    // lost_tir, missed_glass and landed stand here and again inside outcomes, with the same
    // counts. An incidence that was worked out is written with twelve digits, where the table's
    // head shows six; a given one is echoed the same way in both.
    std::vector<JsonMember> members = {
        {"photons", json_whole(report.photons)},
        {"seed", json_whole(report.seed)},
        {"apex_deg", shortest_double(report.angles.apex_deg)},
        {"incidence_deg", report.angles.incidence_given
                              ? shortest_double(report.angles.incidence_deg)
                              : json_number(report.angles.incidence_deg, kJsonDigits)},
        {"params", json_object(params)},
        {"bands", json_array_of_lines(bands)},
        {"energy_in", json_triple(totals.energy_in)},
        {"energy_out", json_triple(totals.energy_out)},
        {"lost_tir", count(PhotonOutcome::lost_tir)},
        {"red_blue_tie", json_whole(totals.red_blue_tie)},
        {"missed_glass", count(PhotonOutcome::missed_glass)},
        {"landed", count(PhotonOutcome::landed)},
        {"outcomes", json_object(outcomes)},
    };
    // Without a reference beam the member is left out altogether, not written as null, so a script
    // should test for the key.
    if (report.comparison != nullptr) {
        members.push_back(
            {"reference", reference_json(*report.comparison, report.reference_glass)});
    }
    return json_document(members);
}
