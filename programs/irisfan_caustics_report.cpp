// SPDX-License-Identifier: Apache-2.0
#include "programs/irisfan_caustics_report.h"

#include <cmath>

#include "caustics/scene_bounds.h"
#include "glass/glass_params.h"
#include "programs/camera_picture.h"
#include "programs/counted.h"
#include "programs/json_writer.h"
#include "programs/parameters.h"
#include "standin/printf_string.h"
#include "standin/quoted.h"

namespace {

// Each outcome a photon of the 3-D scene can have, its key in the JSON and
// its words as printed, in the order both show them.
struct OutcomeText {
    PhotonOutcome outcome;
    // Part of the JSON's form: a program that reads the file finds the count by this key, so
    // changing it breaks such readers, while `words` may be reworded freely.
    const char* key;
    const char* words;
};
const OutcomeText kOutcomeTexts[] = {
    {PhotonOutcome::landed, "stored", "stored on a receiver after glass"},
    {PhotonOutcome::left_scene, "left_scene", "left the scene"},
    {PhotonOutcome::absorbed, "absorbed", "met a receiver before any glass"},
    {PhotonOutcome::stopped_at_bound, "stopped_at_bound", "stopped at the bounce limit"},
    {PhotonOutcome::not_sent_on, "not_sent_on", "not sent on by the shader"},
    {PhotonOutcome::bad_energy, "bad_energy", "sent on with a negative or non-finite energy"},
    {PhotonOutcome::missed_glass, "missed_glass", "missed the glass"},
    {PhotonOutcome::lost_tir, "lost_tir", "lost to total internal reflection"},
    {PhotonOutcome::beyond_range, "beyond_range",
     "reached a receiver after glass beyond its light's range"},
    {PhotonOutcome::other, "other", "any other"},
};
// Stops the build when an outcome is added without a row. It compares counts alone, so a new row
// must still name the new outcome.
static_assert(sizeof kOutcomeTexts / sizeof kOutcomeTexts[0] == kPhotonOutcomeCount,
              "every outcome has its words");

// The outcome's numeric value is its index into the tallies, so the enumerators must stay within
// the array's bounds.
uint64_t outcome(const PassesResult& result, PhotonOutcome which) {
    return result.outcomes[static_cast<int>(which)];
}

// Where a glass material's index and dispersion came from: each extension
// the material has, the defaults for the rest.
std::string from_words(const CausticsReport& report, const Material& m) {
    // Asked first, because --glass replaces the index and dispersion of every glass material,
    // whatever extensions the material has.
    if (report.glass_from_catalogue) {
        return "--glass";
    }
    if (m.ior_given && m.dispersion_given) {
        return "KHR_materials_ior and KHR_materials_dispersion";
    }
    if (m.ior_given) {
        return "KHR_materials_ior, and the default dispersion";
    }
    if (m.dispersion_given) {
        return "the default ior, and KHR_materials_dispersion";
    }
    return "the default ior and dispersion";
}

// Writes every outcome, zeros too, so that the object has the same keys in each run; photons_text
// leaves the zeros out.
std::string photons_json(const PassesResult& result) {
    std::vector<JsonMember> outcomes;
    for (const OutcomeText& text : kOutcomeTexts) {
        outcomes.push_back({text.key, json_whole(outcome(result, text.outcome))});
    }
    return json_object_of_lines({{"emitted", json_whole(result.emitted)},
                                 {"stored", json_whole(result.stored)},
                                 {"outcomes", json_object(outcomes)}});
}

std::string photons_text(const char* title, const PassesResult& result) {
    std::string text;
    text += std::string(title) + ": " + counted(result.emitted, "photon") + " emitted, " +
            std::to_string(result.stored) + " stored\n";
    for (const OutcomeText& words : kOutcomeTexts) {
        const uint64_t count = outcome(result, words.outcome);
        if (count > 0) {
            // The cast matches %llu on platforms where uint64_t is another type than unsigned long
            // long.
            text +=
                printf_string("  %s: %llu\n", words.words, static_cast<unsigned long long>(count));
        }
    }
    return text;
}

// Millimetres, the scene's metres as a spectrum on the table is measured.
constexpr double kMillimetres = 1000.0;

// Needs report.difference and report.noise to be set. json_text calls it only when there is a
// reference, and run() fills all three in the same render. Unlike comparison_text it gives its
// figures even when no pixel has caustic light, with caustic_pixels at 0.
std::string comparison_json(const CausticsReport& report) {
    std::vector<JsonMember> members = {
        {"mean_delta_e00", json_number(report.difference->mean_delta_e00, 6)},
        {"noise_delta_e00", json_number(report.noise->mean_delta_e00, 6)},
        {"caustic_pixels", json_whole(report.difference->pixels)}};
    // The member is left out, not written empty, when the landings could not be compared.
    if (report.has_hues) {
        // Along the spectrum from red to blue, from its middle, in metres to
        // the micrometre.
        std::vector<std::string> hues;
        for (const HueLanding& hue : report.hues.hues) {
            hues.push_back(json_object({{"hue", json_string(hue.hue)},
                                        {"library_m", json_fixed(hue.library_m, 6)},
                                        {"reference_m", json_fixed(hue.reference_m, 6)},
                                        {"difference_m", json_fixed(hue.difference_m, 6)}}));
        }
        members.push_back({"hues", json_array_of_lines(hues, 2)});
    }
    return json_object_of_lines(members);
}

std::string comparison_text(const CausticsReport& report) {
    // A mean over no pixels says nothing, so the noise floor and the hues are skipped along with
    // it.
    if (report.difference->pixels == 0) {
        return "the caustics, irisfan against the reference: neither render has caustic light, "
               "so there is nothing to compare\n";
    }
    std::string text = printf_string(
        "the caustics, irisfan against the reference: mean CIEDE2000 %.2f over %s\n",
        report.difference->mean_delta_e00, counted(report.difference->pixels, "pixel").c_str());
    // Two renders that agree still differ by their noise: the figure means
    // something only as far as it stands above that.
    const double floor = report.noise->mean_delta_e00;
    // A noise figure that is not finite means that there was nothing to measure it on, so words
    // take the place of a number.
    text += std::isfinite(floor)
                ? printf_string(
                      "  its noise floor, which renders that agree would show: %.2f "
                      "(each render against itself at another seed)\n",
                      floor)
                : std::string(
                      "  its noise floor cannot be told: a render at another seed has no "
                      "caustic light\n");
    if (!report.has_hues) {
        return text;
    }
    text += "where each pure hue lands along the spectrum, red to blue, from its middle:\n";
    // Both forms are seven characters wide, so the columns line up: 0.01234 m becomes 12.34 mm,
    // printed as " +12.34", and a hue with no landing, held as NaN, is six spaces and a dash.
    const auto at = [](double m) {
        return std::isnan(m) ? std::string("      -") : printf_string("%+7.2f", kMillimetres * m);
    };
    for (const HueLanding& hue : report.hues.hues) {
        // The strings made by at() live until the end of this statement, which is long enough for
        // the pointers that c_str() gives.
        text += printf_string("  %-7s  irisfan %s mm  reference %s mm  apart %s mm\n", hue.hue,
                              at(hue.library_m).c_str(), at(hue.reference_m).c_str(),
                              at(hue.difference_m).c_str());
    }
    return text;
}

// Why a light sends no photon at the glass, or null when it sends some.
const char* miss_words(GlassMiss miss) {
    // Has no default case, so that a compiler can warn when an enumerator is added without its
    // words.
    switch (miss) {
        case GlassMiss::none:
            return nullptr;
        case GlassMiss::no_light:
            return "it gives no light (an intensity or a color of 0)";
        case GlassMiss::cone_misses:
            return "its cone misses it";
        case GlassMiss::range_ends_short:
            return "its range ends before it";
    }
    // Reached only by a value outside the cases above, which is then treated as a light that does
    // reach the glass.
    return nullptr;
}

// Notes on what keeps the scene from having a caustic, known before the run:
// no glass, or no light that reaches it.
std::string no_caustic_text(const CausticsReport& report) {
    const Scene& scene = *report.scene;
    Sphere glass;
    // Without any glass there are no bounds to aim a light at, so this is settled before the
    // lights are looked at.
    if (!glass_bounds(scene, &glass)) {
        std::string text =
            "  no glass: no triangle's material has KHR_materials_transmission above 0, so the "
            "picture has no caustic\n";
        if (report.glass_from_catalogue) {
            text += "  --glass has no glass material to go on\n";
        }
        return text;
    }
    // A light may well be for the room alone: each is named only when none
    // reaches the glass.
    std::string text = "  no light reaches the glass, so the picture has no caustic:\n";
    for (const Light& light : scene.lights) {
        const char* why = miss_words(light.emitter(glass, scene_bounds(scene)).miss);
        if (why == nullptr) {
            // One light that reaches the glass is enough for a caustic, so the lines gathered so
            // far are dropped. With two lights, the first missing by its cone and the second
            // reaching the glass, the result is empty.
            return "";
        }
        text += "    light " + std::to_string(light.index) + ": " + why + "\n";
    }
    return text;
}

std::string colour_text(const Rgb& c) {
    return "(" + file_number(c.r) + ", " + file_number(c.g) + ", " + file_number(c.b) + ")";
}

// Compares exactly, which holds for a colour given as 1, a value a double stores without rounding.
// A channel of 0.999 already counts as a tint.
bool is_white(const Rgb& c) {
    return c.r == 1.0 && c.g == 1.0 && c.b == 1.0;
}

// What of a glass material the host does not do, as "roughness 0.5", and so
// on; empty when it does all.
std::vector<JsonMember> not_honoured(const Material& m) {
    // Each value is a number written as text, so that the same pairs serve as members in json_text
    // and as words in colour_lines. Roughness 0.5 with full transmission and no unread texture
    // gives the one pair "roughness", "0.5".
    std::vector<JsonMember> members;
    if (m.roughness > 0.0) {
        members.push_back({"roughness", file_number(m.roughness)});
    }
    if (m.transmission < 1.0) {
        members.push_back({"transmission", file_number(m.transmission)});
    }
    // A texture index can be 0, so a negative number stands for none.
    if (m.unread_texture >= 0) {
        members.push_back({"baseColorTexture", std::to_string(m.unread_texture)});
    }
    return members;
}

// Why what not_honoured lists is not: the light's way through the glass, its
// tint, or both.
std::string not_honoured_why(const Material& m) {
    // These tests repeat those in not_honoured and must change with them. colour_lines asks for
    // the reason only when the list is not empty; for a material with nothing to list, the last
    // branch would wrongly speak of the tint.
    const bool specular = m.roughness > 0.0 || m.transmission < 1.0;
    const bool tint = m.unread_texture >= 0;
    const std::string refracts = "the glass refracts all the light it meets, specularly";
    const std::string tinted = "is tinted by its baseColorFactor alone";
    return specular && tint ? refracts + ", and " + tinted
           : specular       ? refracts
                            : "the glass " + tinted;
}

// The glass's colour, when it has one: its tint and its volume's.
std::string colour_lines(const Material& m) {
    std::string text;
    // One channel that absorbs is enough. When all three are 0 the glass takes nothing from the
    // light on its way, and the line is left out.
    const bool volume = m.attenuation.r > 0.0 || m.attenuation.g > 0.0 || m.attenuation.b > 0.0;
    if (!is_white(m.base_colour)) {
        text +=
            "    tinted " + colour_text(m.base_colour) + " at each surface it is passed through\n";
    }
    if (volume) {
        text += "    inside, " + colour_text(m.attenuation_colour) + " of the light left after " +
                file_number(m.attenuation_distance) + " (Beer-Lambert)\n";
    }
    const std::vector<JsonMember> ignored = not_honoured(m);
    if (!ignored.empty()) {
        text += "    not honoured:";
        for (size_t k = 0; k < ignored.size(); ++k) {
            // The comma goes before every item but the first, as in "not honoured: roughness 0.5,
            // transmission 0.8".
            text += std::string(k > 0 ? "," : "") + " " + ignored[k].key + " " + ignored[k].value;
        }
        text += " (" + not_honoured_why(m) + ")\n";
    }
    return text;
}

std::string colour_json(const Rgb& c) {
    return json_array({file_number(c.r), file_number(c.g), file_number(c.b)});
}

}  // namespace

// run() calls this before the render, while the report's result pointers are still null, so it
// must use nothing but the scene, the glass and the settings.
std::string scene_text(const CausticsReport& report) {
    const Scene& scene = *report.scene;
    std::string text;
    text += "scene " + report.scene_file + ": " + counted(scene.triangles.size(), "triangle") +
            ", " + counted(scene.materials.size(), "material") + ", " +
            counted(scene.lights.size(), "light") + "\n";
    if (scene.default_light) {
        text += "  the file has no light: a spot above the scene lights it\n";
    }
    const Camera& camera = scene.camera;
    for (const std::string& note : scene.notes) {
        text += "  " + note + "\n";
    }
    // Tested first, because the camera made for such a scene has no index or name from the file to
    // print.
    if (scene.default_camera) {
        text += "  the file has no camera: one that frames the scene looks at it\n";
    } else if (camera.orthographic) {
        text += "  seen by camera " + std::to_string(camera.index) + " " +
                quoted_input(camera.name) + ": orthographic, xmag " + file_number(camera.xmag) +
                ", ymag " + file_number(camera.ymag) + "\n";
    } else {
        // An aspect ratio of 0 or less stands for a camera that gives none, and is not printed.
        text += "  seen by camera " + std::to_string(camera.index) + " " +
                quoted_input(camera.name) + ": perspective, yfov " + file_number(camera.yfov) +
                (camera.aspect_ratio > 0.0 ? ", aspect ratio " + file_number(camera.aspect_ratio)
                                           : std::string()) +
                "\n";
    }
    // The vertical extent is what the picture keeps, so a wider or narrower --size shows more or
    // less at the sides.
    if (shape_differs(camera, report.width, report.height)) {
        text += printf_string(
            "  the picture, %dx%d, is not of the camera's shape: its %s is kept\n", report.width,
            report.height, camera.orthographic ? "ymag" : "vertical field of view");
    }
    // Counts by index because choices[m] and params[m] belong to materials[m], with entries for
    // the materials that are not glass skipped here.
    for (size_t m = 0; m < scene.materials.size(); ++m) {
        if (!scene.materials[m].glass) {
            continue;
        }
        // Ends in a line break and an indent, so that the parameters added next stand on a line of
        // their own under the glass.
        text += printf_string(
            "  glass %s: %s (from %s)\n    ", quoted_input(scene.materials[m].name).c_str(),
            report.glass->choices[m].glass.c_str(), from_words(report, scene.materials[m]).c_str());
        text += parameter_pairs(report.glass->params[m], " ") + "\n";
        text += colour_lines(scene.materials[m]);
    }
    return text + no_caustic_text(report);
}

// Needs report.irisfan to be set, so it can be called only after the render.
std::string run_text(const CausticsReport& report) {
    std::string text = photons_text("irisfan", *report.irisfan);
    // Said only when photons were sent and none was stored. Where none was sent the cause lies
    // earlier, and no_caustic_text covers scenes without glass and lights that miss it.
    if (report.irisfan->emitted > 0 && report.irisfan->stored == 0) {
        text +=
            "  no photon reached a receiver through the glass with light left, so the "
            "picture has no caustic\n";
    }
    if (report.reference != nullptr) {
        text += photons_text("reference", *report.reference);
        text += comparison_text(report);
    }
    text += "time:";
    for (const PhaseTime& phase : report.phases) {
        // Puts the phases on one line, as in "time: hierarchy 0.12 s camera 0.50 s".
        text += printf_string(" %s %.2f s", phase.name, phase.seconds);
    }
    text += "\n";
    return text;
}

std::string json_text(const CausticsReport& report) {
    const Scene& scene = *report.scene;
    std::vector<std::string> glasses;
    // Goes by the same index as scene_text, so the glasses come in the same order in both.
    for (size_t m = 0; m < scene.materials.size(); ++m) {
        if (!scene.materials[m].glass) {
            continue;
        }
        std::vector<JsonMember> params;
        for (const IrisfanParameter& parameter : kIrisfanParameters) {
            // parameter.field is a pointer to a member of irisfan_params and `.*` reads that
            // member of this material's params, so a parameter added to kIrisfanParameters appears
            // here with no other change.
            params.push_back(
                {parameter.name, json_float(report.glass->params[m].*parameter.field)});
        }
        const Material& material = scene.materials[m];
        // An infinite attenuation distance is written as null, since JSON has no number for
        // infinity.
        glasses.push_back(
            json_object({{"material", json_string(material.name)},
                         {"glass", json_string(report.glass->choices[m].glass)},
                         {"from", json_string(from_words(report, material))},
                         {"params", json_object(params)},
                         {"tint", colour_json(material.base_colour)},
                         {"attenuation_color", colour_json(material.attenuation_colour)},
                         {"attenuation_distance", std::isinf(material.attenuation_distance)
                                                      ? "null"
                                                      : file_number(material.attenuation_distance)},
                         {"not_honoured", json_object(not_honoured(material))}}));
    }
    std::vector<std::string> notes;
    for (const std::string& note : scene.notes) {
        notes.push_back(json_string(note));
    }
    std::vector<JsonMember> phases;
    for (const PhaseTime& phase : report.phases) {
        // The phase's name becomes a key of the object, so the names run() gives its phases must
        // differ from one another.
        phases.push_back({phase.name, json_fixed(phase.seconds, 3)});
    }
    // Each value is finished JSON text: a bare "true" or "null" stands as it is, while a name has
    // to go through json_string for its quotes and escapes. The camera is null when the file has
    // none, as it then has no index or name to give.
    std::vector<JsonMember> members = {
        {"scene", json_string(report.scene_name)},
        {"file", json_string(report.scene_file)},
        {"triangles", json_whole(scene.triangles.size())},
        {"lights", json_whole(scene.lights.size())},
        {"default_light", scene.default_light ? "true" : "false"},
        {"default_camera", scene.default_camera ? "true" : "false"},
        {"notes", json_array(notes)},
        {"camera",
         scene.default_camera
             ? "null"
             : json_object({{"index", json_whole(static_cast<uint64_t>(scene.camera.index))},
                            {"name", json_string(scene.camera.name)}})},
        {"glass", json_array_of_lines(glasses)},
        {"photons_per_pass", json_whole(report.photons)},
        {"passes", json_whole(static_cast<uint64_t>(report.passes))},
        {"seed", json_whole(report.seed)},
        {"size", json_array({json_whole(static_cast<uint64_t>(report.width)),
                             json_whole(static_cast<uint64_t>(report.height))})},
        {"photons", photons_json(*report.irisfan)},
    };
    // Without --reference both members are absent, so a reader should test for the key.
    if (report.reference != nullptr) {
        members.push_back({"reference_photons", photons_json(*report.reference)});
        members.push_back({"reference", comparison_json(report)});
    }
    members.push_back({"seconds", json_object(phases)});
    return json_document(members);
}
