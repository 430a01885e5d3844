// SPDX-License-Identifier: Apache-2.0
// irisfan-caustics --out FILE.exr: the scene's own light, linear and before
// any exposure and without the room's glow, so that a light four times as strong gives pixels four
// times as bright (where the PNG, exposed to its bright end, stays the same), and with --reference
// both renders side by side.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "caustics/exr_picture.h"
#include "tests/programs/run_command.h"
#include "tests/support/exr_reading.h"

namespace {

LinearPicture read_exr(const std::string& path) {
    const std::string text = read_file(path);
    LinearPicture picture{0, 0, {}};
    std::string error;
    EXPECT_TRUE(read_exr(std::vector<unsigned char>(text.begin(), text.end()), &picture, &error))
        << path << ": " << error;
    return picture;
}

// The built-in prism's file, its lights' intensities times `factor`.
void write_prism(const std::string& folder, const std::string& name, int factor) {
    std::string text = read_file(IRISFAN_SOURCE_SCENES_DIR "/prism.gltf");
    for (const char* intensity : {"\"intensity\": 20000.0", "\"intensity\": 50.0"}) {
        const size_t at = text.find(intensity);
        ASSERT_NE(at, std::string::npos) << intensity;
        const std::string key = "\"intensity\": ";
        const double value = std::atof(intensity + key.size());
        text.replace(at, std::string(intensity).size(), key + std::to_string(value * factor));
    }
    std::ofstream(folder + "/" + name, std::ios::binary) << text;
    std::ofstream(folder + "/prism.bin", std::ios::binary)
        << read_file(IRISFAN_SOURCE_SCENES_DIR "/prism.bin");
}

void render(const std::string& scene, const std::string& out, bool reference = false) {
    std::vector<std::string> arguments = {scene,   "--photons", "20000", "--size",
                                          "96x54", "--quiet",   "--out", out};
    if (reference) {
        arguments.push_back("--reference");
    }
    const CommandResult run = run_command(IRISFAN_CAUSTICS_PATH, arguments);
    EXPECT_EQ(run.exit_code, 0) << run.err;
}

TEST(CausticsExr, LinearSceneReferredAndBesideItsReference) {
    const std::string folder = make_temporary_folder();
    write_prism(folder, "plain.gltf", 1);
    write_prism(folder, "bright.gltf", 4);
    render(folder + "/plain.gltf", folder + "/plain.exr");
    render(folder + "/bright.gltf", folder + "/bright.EXR");
    render(folder + "/plain.gltf", folder + "/plain.png");
    render(folder + "/bright.gltf", folder + "/bright.png");
    render(folder + "/plain.gltf", folder + "/both.exr", true);
    EXPECT_EQ(read_file(folder + "/plain.png"), read_file(folder + "/bright.png"));

    const LinearPicture plain = read_exr(folder + "/plain.exr");
    const LinearPicture bright = read_exr(folder + "/bright.EXR");
    ASSERT_EQ(plain.width, 96);
    ASSERT_EQ(plain.height, 54);
    ASSERT_EQ(bright.radiance.size(), plain.radiance.size());
    double brightest = 0.0;
    int unlit = 0;  // pixels no light of the scene reaches, such as the room's walls
    for (size_t k = 0; k < plain.radiance.size(); ++k) {
        const double a[3] = {plain.radiance[k].r, plain.radiance[k].g, plain.radiance[k].b};
        const double b[3] = {bright.radiance[k].r, bright.radiance[k].g, bright.radiance[k].b};
        unlit += a[0] + a[1] + a[2] == 0.0 ? 1 : 0;
        for (int c = 0; c < 3; ++c) {
            brightest = std::max(brightest, a[c]);
            // Each side rounded to a half float on its own.
            ASSERT_NEAR(b[c], 4.0 * a[c], std::ldexp(b[c], -10) + std::ldexp(1.0, -22))
                << "pixel " << k << " channel " << c;
        }
    }
    // The caustic's light as it is, not under a curve that stops at 1.
    EXPECT_GT(brightest, 1.0);
    // No glow of the room, which the PNG adds for the eye.
    EXPECT_GT(unlit, 96 * 54 / 20);

    const LinearPicture both = read_exr(folder + "/both.exr");
    ASSERT_EQ(both.width, 2 * 96 + 4);
    ASSERT_EQ(both.height, 54);
    double right = 0.0;
    for (int y = 0; y < 54; ++y) {
        for (int x = 0; x < both.width; ++x) {
            const Rgb& c = both.radiance[static_cast<size_t>(y * both.width + x)];
            if (x < 96) {
                const Rgb& alone = plain.radiance[static_cast<size_t>(y * 96 + x)];
                ASSERT_EQ(c.r, alone.r) << x << "," << y;
                ASSERT_EQ(c.b, alone.b) << x << "," << y;
            } else if (x < 100) {
                ASSERT_EQ(c.r + c.g + c.b, 0.0) << x << "," << y;
            } else {
                right += c.r + c.g + c.b;
            }
        }
    }
    EXPECT_GT(right, 0.0);
    remove_folder(folder);
}

}  // namespace
