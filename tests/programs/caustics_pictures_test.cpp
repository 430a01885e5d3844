// SPDX-License-Identifier: Apache-2.0
// Each built-in scene rendered small by the built irisfan-caustics, against
// its reference picture in pictures/ (update_caustics_pictures.sh renders
// them again). The tolerance: a mean difference of at most 1 level of 255
// over every channel of every pixel, and at most 0.1 % of them off by more
// than 32 levels. Another seed's noise passes (measured over two more seeds:
// at most 0.44 levels, the brilliant's, and 0.044 % of channels, the
// sphere's); a caustic of another glass does not (dense flint in each scene:
// 1.7 % to 5.7 % of the channels off by more than 32 levels).
#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/programs/run_command.h"

namespace {

constexpr double kMostMeanDifference = 1.0;
constexpr int kFarLevels = 32;
constexpr double kMostFarShare = 0.001;

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
};

Picture read_png(const std::string& path) {
    Picture picture;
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
    for (const char* scene : {"prism", "brilliant", "sphere"}) {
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

}  // namespace
