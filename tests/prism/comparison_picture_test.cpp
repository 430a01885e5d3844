// SPDX-License-Identifier: Apache-2.0
// The picture of a run with a reference beam is the size asked for, from the
// least the layout is made for to the largest a side may be, at any aspect,
// and legible: no text meets other text, a strip or the prism, all of it lies
// in the picture, every hue is marked on both strips, and both strips show
// the light that landed.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "glass/catalogue.h"
#include "glass/wavelength_colour.h"
#include "prism/beam_comparison.h"
#include "prism/comparison_layout.h"
#include "prism/picture.h"
#include "prism/run_scene.h"
#include "tests/prism/scene_fixture.h"

namespace {

bool inside(const PixelBox& box, int width, int height) {
    return box.left >= 0 && box.top >= 0 && box.right <= width && box.bottom <= height &&
           box.left < box.right && box.top < box.bottom;
}

// The brightest channel of any pixel in `box`.
int brightest(const Picture& picture, const PixelBox& box) {
    int most = 0;
    for (int y = box.top; y < box.bottom; ++y) {
        for (int x = box.left; x < box.right; ++x) {
            for (int c = 0; c < 3; ++c) {
                most = std::max<int>(
                    most, picture.rgb[(static_cast<size_t>(y) * picture.width + x) * 3 + c]);
            }
        }
    }
    return most;
}

// The prism's outline in the picture, in the scene `box`.
PixelBox prism_box(const Frame& frame, const SceneGeometry& scene, const PixelBox& box) {
    PixelBox prism = {box.right, box.bottom, box.left, box.top};
    for (const Face& face : scene.faces) {
        const Vec2 p = to_pixels(frame, face.a);
        prism.left = std::min(prism.left, box.left + static_cast<int>(std::floor(p.x)) - 1);
        prism.right = std::max(prism.right, box.left + static_cast<int>(std::ceil(p.x)) + 1);
        prism.top = std::min(prism.top, box.top + static_cast<int>(std::floor(p.y)) - 1);
        prism.bottom = std::max(prism.bottom, box.top + static_cast<int>(std::ceil(p.y)) + 1);
    }
    return prism;
}

TEST(ComparisonPicture, IsTheSizeAskedForAndNoTextMeetsAnything) {
    // The least size and the largest, the extreme aspects, with the
    // shortest label (crown), the longest (fused-silica) and the glass whose
    // hues spread most (dense-flint).
    const int least_w = kLeastComparisonWidth;
    const int least_h = kLeastComparisonHeight;
    struct Case {
        const char* glass;
        int width;
        int height;
    } cases[] = {{"crown", least_w, least_h},       {"fused-silica", least_w, least_h},
                 {"dense-flint", least_w, least_h}, {"crown", 400, 300},
                 {"dense-flint", 960, 540},         {"fused-silica", 4096, least_h},
                 {"fused-silica", least_w, 4096},   {"crown", 4096, 4096}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.glass << " " << c.width << "x" << c.height);
        const CatalogueGlass& glass = *find_glass(c.glass);
        irisfan_params params{};
        std::string error;
        ASSERT_TRUE(glass_shader_params(c.glass, 1.0, &params, &error)) << error;
        SceneSetup setup = make_setup(params);
        setup.geometry = make_scene_geometry(
            setup.geometry.apex, setup.geometry.incidence,
            std::min<double>(params.ior_red, refractive_index(glass.dispersion, kSpectrumLast_nm)),
            std::max<double>(params.ior_magenta,
                             refractive_index(glass.dispersion, kSpectrumFirst_nm)));
        const ComparisonLayout layout =
            lay_out_comparison(c.width, c.height, "irisfan", std::string("reference: ") + c.glass);
        const PixelBox& scene = layout.scenes[0];
        const uint64_t photons = 20000;
        RunRequest request{&setup,
                           photons,
                           3,
                           Sampling::stratified,
                           4,
                           scene.right - scene.left,
                           scene.bottom - scene.top,
                           nullptr};
        request.reference = &glass.dispersion;
        const RunResult run = run_scene(request);
        const BeamComparison comparison =
            compare_beams(run, setup.geometry, glass.dispersion, photons);
        const Picture picture = compose_comparison_picture(run, setup.geometry, comparison, layout);
        ASSERT_EQ(picture.width, c.width);
        ASSERT_EQ(picture.height, c.height);
        ASSERT_EQ(picture.rgb.size(), static_cast<size_t>(c.width) * c.height * 3);

        std::vector<PixelBox> prisms;
        for (const PixelBox& box : layout.scenes) {
            EXPECT_TRUE(inside(box, c.width, c.height));
            EXPECT_EQ(box.right - box.left, scene.right - scene.left);
            EXPECT_EQ(box.bottom - box.top, scene.bottom - scene.top);
            prisms.push_back(prism_box(run.frame, setup.geometry, box));
            EXPECT_TRUE(inside(prisms.back(), c.width, c.height));
        }
        std::vector<TextBox> texts = {layout.labels[0], layout.labels[1], layout.strip_labels[0],
                                      layout.strip_labels[1]};
        // What text must keep clear of, besides other text.
        std::vector<PixelBox> drawn = {layout.strips[0], layout.strips[1], prisms[0], prisms[1]};
        const std::vector<HueMark> marks = lay_out_hue_marks(layout, shown_span(run), comparison);
        // Every hue on the white beam's strip, every one with a
        // wavelength on the reference's.
        EXPECT_EQ(marks.size(), static_cast<size_t>(kRampHueCount + kSpectralHueCount));
        for (const HueMark& mark : marks) {
            const PixelBox& strip = layout.strips[mark.strip];
            EXPECT_GE(mark.tick.left, strip.left);
            EXPECT_LE(mark.tick.right, strip.right);
            EXPECT_EQ(mark.strip == 0 ? mark.tick.bottom : mark.tick.top,
                      mark.strip == 0 ? strip.top : strip.bottom);
            texts.push_back(mark.initial);
            drawn.push_back(mark.tick);
        }
        for (size_t a = 0; a < texts.size(); ++a) {
            SCOPED_TRACE(texts[a].text);
            EXPECT_TRUE(inside(texts[a].box, c.width, c.height));
            for (size_t b = a + 1; b < texts.size(); ++b) {
                EXPECT_FALSE(overlap(texts[a].box, texts[b].box)) << "and " << texts[b].text;
            }
            for (const PixelBox& other : drawn) {
                EXPECT_FALSE(overlap(texts[a].box, other));
            }
        }
        // Both strips are drawn, bright at their peak, inside the picture.
        for (const PixelBox& strip : layout.strips) {
            EXPECT_TRUE(inside(strip, c.width, c.height));
            EXPECT_GT(brightest(picture, strip), 200);
        }
    }
}

}  // namespace
