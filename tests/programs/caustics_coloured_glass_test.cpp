// SPDX-License-Identifier: Apache-2.0
// irisfan-caustics on coloured glass: the summary and the JSON say each glass
// material's tint, its volume's attenuation, what the host does not honour
// (a roughness, a transmission below 1, a texture), and which of its
// extensions its index and dispersion came from.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/programs/run_command.h"

namespace {

// Each case patches a fresh copy of the prism scene, renders it once, and looks for its expected
// lines in the printed summary and its expected members in the JSON's first glass entry. The
// picture itself is not examined, so few photons and a small size are enough.
TEST(CausticsColouredGlass, SummaryAndJsonSayTheColourAndWhatIsNotHonoured) {
    // A texture of 2x2 texels, for a glass's baseColorTexture.
    const nlohmann::json a_texture = {
        {"textures", {{{"source", 0}}}},
        {"images",
         {{{"uri",
            "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAIAAAD91JpzAAAAFklEQVR4nGM4Icc"
            "lskWDgUvkzv///wEecgXYT1ju8wAAAABJRU5ErkJggg=="}}}}};
    // `pbr` and `document` are applied as JSON merge patches, so a case that changes nothing needs
    // an empty object: a null patch would replace its whole target with null.
    struct Case {
        const char* name;
        nlohmann::json pbr;     // merged into the glass's pbrMetallicRoughness
        // Replaces the extension as a whole, so an attenuation left out here is truly absent. glTF
        // then takes the distance as infinite, which the blue glass's JSON reports as null.
        nlohmann::json volume;  // its KHR_materials_volume
        // Only a value below 1 is expected among what is not honoured: the ruby, at 1, has an
        // empty list.
        double transmission;
        std::vector<std::string> absent;  // of its KHR_materials_ior and _dispersion
        nlohmann::json document;          // merged into the file
        std::vector<std::string> lines;   // in the summary
        // Only the members given here are compared, but each of them in full, so an unexpected
        // entry inside "not_honoured" fails the case.
        nlohmann::json json;              // members of its JSON entry
    } cases[] = {
        {"blue glass, rough and half transmitting",
         {{"baseColorFactor", {0.1, 0.3, 1.0, 1.0}}, {"roughnessFactor", 0.5}},
         {{"thicknessFactor", 0.05}},
         0.5,
         {"KHR_materials_ior"},
         nlohmann::json::object(),
         {"    tinted (0.1, 0.3, 1) at each surface it is passed through\n",
          "    not honoured: roughness 0.5, transmission 0.5 (the glass refracts all the light "
          "it meets, specularly)\n",
          "(from the default ior, and KHR_materials_dispersion)\n"},
         {{"tint", {0.1, 0.3, 1}},
          {"attenuation_distance", nullptr},
          {"not_honoured", {{"roughness", 0.5}, {"transmission", 0.5}}},
          {"from", "the default ior, and KHR_materials_dispersion"}}},
        {"a ruby",
         nlohmann::json::object(),
         {{"thicknessFactor", 0.05},
          {"attenuationColor", {0.9, 0.1, 0.15}},
          {"attenuationDistance", 0.02}},
         1.0,
         {},
         nlohmann::json::object(),
         {"    inside, (0.9, 0.1, 0.15) of the light left after 0.02 (Beer-Lambert)\n",
          "(from KHR_materials_ior and KHR_materials_dispersion)\n"},
         {{"tint", {1, 1, 1}},
          {"attenuation_color", {0.9, 0.1, 0.15}},
          {"attenuation_distance", 0.02},
          {"not_honoured", nlohmann::json::object()},
          {"from", "KHR_materials_ior and KHR_materials_dispersion"}}},
        // A texture on glass is not read, rough or not; with neither
        // extension the index and the dispersion are the defaults.
        {"textured glass of the default index",
         {{"baseColorTexture", {{"index", 0}}}},
         {{"thicknessFactor", 0.05}},
         1.0,
         {"KHR_materials_ior", "KHR_materials_dispersion"},
         a_texture,
         {"    not honoured: baseColorTexture 0 (the glass is tinted by its baseColorFactor "
          "alone)\n",
          "gltf: ior 1.5, dispersion 0 (from the default ior and dispersion)\n"},
         {{"not_honoured", {{"baseColorTexture", 0}}}, {"from", "the default ior and dispersion"}}},
        {"rough textured glass",
         {{"baseColorTexture", {{"index", 0}}}, {"roughnessFactor", 0.25}},
         {{"thicknessFactor", 0.05}},
         1.0,
         {"KHR_materials_dispersion"},
         a_texture,
         {"    not honoured: roughness 0.25, baseColorTexture 0 (the glass refracts all the "
          "light it meets, specularly, and is tinted by its baseColorFactor alone)\n",
          "(from KHR_materials_ior, and the default dispersion)\n"},
         {{"not_honoured", {{"roughness", 0.25}, {"baseColorTexture", 0}}},
          {"from", "KHR_materials_ior, and the default dispersion"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = make_temporary_folder();
        // Parsed anew for every case, so that one case's patches and erased extensions don't carry
        // over into the next.
        nlohmann::json scene =
            nlohmann::json::parse(read_file(IRISFAN_SOURCE_SCENES_DIR "/prism.gltf"));
        // A reference into `scene`, so the edits below change the document that is written out.
        // They all come before the merge into `scene`, which could replace what it refers to.
        nlohmann::json& glass = scene["materials"][1];
        // Merging keeps the members the case doesn't name, where an assignment would drop them.
        glass["pbrMetallicRoughness"].merge_patch(c.pbr);
        glass["extensions"]["KHR_materials_volume"] = c.volume;
        glass["extensions"]["KHR_materials_transmission"]["transmissionFactor"] = c.transmission;
        for (const std::string& extension : c.absent) {
            glass["extensions"].erase(extension);
        }
        // A merge patch replaces arrays whole, so `a_texture` supplies the file's entire lists of
        // textures and images, and index 0 is its own texture.
        scene.merge_patch(c.document);
        std::ofstream(folder + "/glass.gltf") << scene.dump();
        // Copied under its own name beside the scene, since glTF resolves a relative buffer URI
        // from the scene file's folder.
        std::ofstream(folder + "/prism.bin", std::ios::binary)
            << read_file(IRISFAN_SOURCE_SCENES_DIR "/prism.bin");
        const CommandResult run = run_command(
            IRISFAN_CAUSTICS_PATH, {folder + "/glass.gltf", "--photons", "2000", "--size", "32x18",
                                    "--out", folder + "/c.png", "--json", folder + "/c.json"});
        // Without a successful run there may be no JSON to read, and parsing an empty text would
        // throw.
        ASSERT_EQ(run.exit_code, 0) << run.err;
        // These are searched for as substrings: those with leading spaces and a line end pin a
        // whole line, while those starting with "(from" match only its tail.
        for (const std::string& line : c.lines) {
            EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
        }
        // The "glass" list counts glass materials alone, so the scene's material 1 is entry 0
        // here.
        const nlohmann::json entry =
            nlohmann::json::parse(read_file(folder + "/c.json"))["glass"][0];
        for (const auto& [key, value] : c.json.items()) {
            // Numbers compare by value, so an expected tint of 1 matches 1.0. A missing member
            // makes at() throw, which also fails the test.
            EXPECT_EQ(entry.at(key), value) << key;
        }
        remove_folder(folder);
    }
}

}  // namespace
