// SPDX-License-Identifier: Apache-2.0
// irisfan-caustics on coloured glass: the summary and the JSON say each glass
// material's tint, its volume's attenuation, and what the host does not
// honour (a roughness, a transmission below 1).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/programs/run_command.h"

namespace {

TEST(CausticsColouredGlass, SummaryAndJsonSayTheColourAndWhatIsNotHonoured) {
    struct Case {
        const char* name;
        nlohmann::json pbr;     // merged into the glass's pbrMetallicRoughness
        nlohmann::json volume;  // its KHR_materials_volume
        double transmission;
        std::vector<std::string> lines;  // in the summary
        nlohmann::json json;             // members of its JSON entry
    } cases[] = {
        {"blue glass, rough and half transmitting",
         {{"baseColorFactor", {0.1, 0.3, 1.0, 1.0}}, {"roughnessFactor", 0.5}},
         {{"thicknessFactor", 0.05}},
         0.5,
         {"    tinted (0.1, 0.3, 1) at each surface it is passed through\n",
          "    not honoured: roughness 0.5, transmission 0.5 (the glass refracts all the light "
          "it meets, specularly)\n"},
         {{"tint", {0.1, 0.3, 1}},
          {"attenuation_distance", nullptr},
          {"not_honoured", {{"roughness", 0.5}, {"transmission", 0.5}}}}},
        {"a ruby",
         nlohmann::json::object(),
         {{"thicknessFactor", 0.05},
          {"attenuationColor", {0.9, 0.1, 0.15}},
          {"attenuationDistance", 0.02}},
         1.0,
         {"    inside, (0.9, 0.1, 0.15) of the light left after 0.02 (Beer-Lambert)\n"},
         {{"tint", {1, 1, 1}},
          {"attenuation_color", {0.9, 0.1, 0.15}},
          {"attenuation_distance", 0.02},
          {"not_honoured", nlohmann::json::object()}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = make_temporary_folder();
        nlohmann::json scene =
            nlohmann::json::parse(read_file(IRISFAN_SOURCE_SCENES_DIR "/prism.gltf"));
        nlohmann::json& glass = scene["materials"][1];
        glass["pbrMetallicRoughness"].merge_patch(c.pbr);
        glass["extensions"]["KHR_materials_volume"] = c.volume;
        glass["extensions"]["KHR_materials_transmission"]["transmissionFactor"] = c.transmission;
        std::ofstream(folder + "/glass.gltf") << scene.dump();
        std::ofstream(folder + "/prism.bin", std::ios::binary)
            << read_file(IRISFAN_SOURCE_SCENES_DIR "/prism.bin");
        const CommandResult run = run_command(
            IRISFAN_CAUSTICS_PATH, {folder + "/glass.gltf", "--photons", "2000", "--size", "32x18",
                                    "--out", folder + "/c.png", "--json", folder + "/c.json"});
        ASSERT_EQ(run.exit_code, 0) << run.err;
        for (const std::string& line : c.lines) {
            EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
        }
        const nlohmann::json entry =
            nlohmann::json::parse(read_file(folder + "/c.json"))["glass"][0];
        for (const auto& [key, value] : c.json.items()) {
            EXPECT_EQ(entry.at(key), value) << key;
        }
        remove_folder(folder);
    }
}

}  // namespace
