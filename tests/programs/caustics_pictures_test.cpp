// SPDX-License-Identifier: Apache-2.0
// Each built-in scene rendered small by the built irisfan-caustics, against
// its reference picture in pictures/ (update_caustics_pictures.sh renders
// them again). The tolerance: a mean difference of at most 1 level of 255
// over every channel of every pixel, and at most 0.1 % of them off by more
// than 32 levels. Another seed's noise passes (measured over two more seeds:
// at most 0.41 levels and 0.056 % of channels, both the sphere's); a caustic
// of another glass does not (dense flint in each scene: 1.7 % to 6.3 % of
// the channels off by more than 32 levels).
#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "display/picture.h"
#include "programs/irisfan_caustics_options.h"
#include "tests/programs/run_command.h"

namespace {

constexpr double kMostMeanDifference = 1.0;
constexpr int kFarLevels = 32;
constexpr double kMostFarShare = 0.001;

Picture read_png(const std::string& path) {
    Picture picture{0, 0, {}};
    int channels = 0;
    unsigned char* pixels = stbi_load(path.c_str(), &picture.width, &picture.height, &channels, 3);
    if (pixels != nullptr) {
        picture.rgb.assign(pixels,
                           pixels + static_cast<size_t>(picture.width) * picture.height * 3);
        stbi_image_free(pixels);
    }
    return picture;
}

struct PictureDifference {
    double mean;       // levels of 255, over every channel
    int max;           // levels
    double far_share;  // of channels off by more than kFarLevels
};

PictureDifference compare_pictures(const Picture& a, const Picture& b) {
    PictureDifference d{0.0, 0, 0.0};
    uint64_t sum = 0, far = 0;
    for (size_t k = 0; k < a.rgb.size(); ++k) {
        const int apart = std::abs(static_cast<int>(a.rgb[k]) - static_cast<int>(b.rgb[k]));
        sum += static_cast<uint64_t>(apart);
        far += apart > kFarLevels ? 1 : 0;
        d.max = std::max(d.max, apart);
    }
    d.mean = static_cast<double>(sum) / static_cast<double>(a.rgb.size());
    d.far_share = static_cast<double>(far) / static_cast<double>(a.rgb.size());
    return d;
}

TEST(CausticsPictures, EachBuiltInSceneMatchesItsReference) {
    for (const char* scene : kBuiltInScenes) {
        SCOPED_TRACE(scene);
        const std::string folder = make_temporary_folder();
        const std::string out = folder + "/out.png";
        const CommandResult run =
            run_command(IRISFAN_CAUSTICS_PATH, {scene, "--size", "160x90", "--photons", "100000",
                                                "--threads", "4", "--quiet", "--out", out});
        ASSERT_EQ(run.exit_code, 0) << run.err;
        const Picture rendered = read_png(out);
        remove_folder(folder);
        const Picture reference =
            read_png(std::string(IRISFAN_CAUSTICS_PICTURES_DIR) + "/caustics-" + scene + ".png");
        ASSERT_EQ(rendered.width, 160);
        ASSERT_EQ(rendered.height, 90);
        ASSERT_EQ(reference.width, rendered.width);
        ASSERT_EQ(reference.height, rendered.height);
        const PictureDifference d = compare_pictures(rendered, reference);
        const std::string figures =
            "mean difference " + std::to_string(d.mean) + ", max " + std::to_string(d.max) +
            ", share over " + std::to_string(kFarLevels) + " levels " + std::to_string(d.far_share);
        EXPECT_LE(d.mean, kMostMeanDifference) << figures;
        EXPECT_LE(d.far_share, kMostFarShare) << figures;
    }
}

// A floor 6 m across at z = 0, seen from 3 m straight above by the file's
// camera (glTF's: looking down its -z, up its +y) of yfov 1, and a narrow
// spot 1 m over (1.5, 1) pointing down. The spot's patch must be where the
// lens puts (1.5, 1) in the picture: the vertical field spans the rows,
// the horizontal one follows from the picture's shape, +y is the picture's
// top and +x its right.
TEST(CausticsPictures, ALitPatchWhereTheLensPutsIt) {
    constexpr int kWidth = 64, kHeight = 32;
    constexpr double kYfov = 1.0, kEyeHeight = 3.0, kSpotX = 1.5, kSpotY = 1.0;
    const std::string folder = make_temporary_folder();
    const float floor[18] = {-3, -3, 0, 3, -3, 0, 3, 3, 0, -3, -3, 0, 3, 3, 0, -3, 3, 0};
    std::ofstream(folder + "/floor.bin", std::ios::binary)
        .write(reinterpret_cast<const char*>(floor), sizeof floor);
    std::ofstream(folder + "/floor.gltf") << R"({"asset": {"version": "2.0"}, "scene": 0,
  "scenes": [{"nodes": [0, 1, 2]}],
  "nodes": [{"mesh": 0}, {"translation": [0, 0, 3], "camera": 0},
            {"translation": [1.5, 1, 1], "extensions": {"KHR_lights_punctual": {"light": 0}}}],
  "cameras": [{"type": "perspective", "perspective": {"yfov": 1.0, "znear": 0.01}}],
  "extensionsUsed": ["KHR_lights_punctual"],
  "extensions": {"KHR_lights_punctual": {"lights": [{"type": "spot", "intensity": 50,
    "spot": {"innerConeAngle": 0.2, "outerConeAngle": 0.3}}]}},
  "meshes": [{"primitives": [{"attributes": {"POSITION": 0}}]}],
  "accessors": [{"bufferView": 0, "componentType": 5126, "count": 6, "type": "VEC3",
                 "min": [-3, -3, 0], "max": [3, 3, 0]}],
  "bufferViews": [{"buffer": 0, "byteLength": 72}],
  "buffers": [{"uri": "floor.bin", "byteLength": 72}]})";
    const std::string out = folder + "/out.png";
    const CommandResult run =
        run_command(IRISFAN_CAUSTICS_PATH, {folder + "/floor.gltf", "--size",
                                            std::to_string(kWidth) + "x" + std::to_string(kHeight),
                                            "--photons", "1000", "--quiet", "--out", out});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const Picture picture = read_png(out);
    remove_folder(folder);
    ASSERT_EQ(picture.width, kWidth);
    ASSERT_EQ(picture.height, kHeight);

    // The centroid of the pixels brighter than half the brightest, in pixel
    // units from the picture's top left corner.
    const auto level = [&picture](int x, int y) {
        const size_t k = (static_cast<size_t>(y) * kWidth + x) * 3;
        return picture.rgb[k] + picture.rgb[k + 1] + picture.rgb[k + 2];
    };
    int brightest = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            brightest = std::max(brightest, level(x, y));
        }
    }
    double sum_x = 0.0, sum_y = 0.0;
    int lit = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (2 * level(x, y) > brightest) {
                sum_x += x + 0.5;
                sum_y += y + 0.5;
                ++lit;
            }
        }
    }
    ASSERT_GT(lit, 4);
    const double half_height = kEyeHeight * std::tan(kYfov / 2.0);
    const double half_width = half_height * kWidth / kHeight;
    EXPECT_NEAR(sum_x / lit, (1.0 + kSpotX / half_width) / 2.0 * kWidth, 1.0);
    EXPECT_NEAR(sum_y / lit, (1.0 - kSpotY / half_height) / 2.0 * kHeight, 1.0);
}

}  // namespace
