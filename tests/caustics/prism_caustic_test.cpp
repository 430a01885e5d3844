// SPDX-License-Identifier: Apache-2.0
// A 60-degree prism lit by a narrow spot from the side throws its spectrum on
// the table. Where each hue band lands is worked out here by Snell's law,
// traced through the prism's cross-section with the band's own index; the
// photons must land there within a pixel (1 mm, where the spectrum is some
// 500 mm long).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/caustics/pass_fixture.h"
#include "tests/caustics/prism_fixture.h"

namespace {

constexpr int kBands = 10;
constexpr double kPixel = 0.001;
// A stored photon's weakest channel is kept to 1/64 of its strongest, so a
// colour within that of a pure hue may read as the hue itself: photons read
// as lying this near the edge of a band are left out of it, and the band's
// expected landing is taken over the same positions.
constexpr double kBandMargin = 0.01;

// The shader's colour ramp: red, yellow, green, cyan, blue and magenta at
// 0, 0.2, ... 1, linear between.
Rgb ramp_colour(double t) {
    const double s = 2.5 * t;
    if (t < 0.4) {
        return {1 - s, s, 0};
    }
    if (t < 0.8) {
        return {0, 2 - s, s - 1};
    }
    return {s - 2, 0, 3 - s};
}

// Where the shader places a photon of that colour when it leaves the glass:
// by its strongest channel and the larger of the other two, exact at the
// pure hues and close between them.
double placed_position(const Rgb& c) {
    if (c.r > c.g && c.r >= c.b) {
        return 0.2 * c.g / c.r;
    }
    if (c.g >= c.b) {
        return c.r > c.b ? 0.4 - 0.2 * c.r / c.g : 0.4 + 0.2 * c.b / c.g;
    }
    return c.g > c.r ? 0.8 - 0.2 * c.g / c.b : 0.8 + 0.2 * c.r / c.b;
}

// A photon's spectrum position from its colour: the shader's colour ramp
// (red, yellow, green, cyan, blue, magenta at 0, 0.2, ... 1) read backwards.
double ramp_position(const Rgb& c) {
    if (c.b <= 0.0) {
        return 0.4 * c.g / (c.r + c.g);
    }
    if (c.r <= 0.0) {
        return 0.4 + 0.4 * c.b / (c.g + c.b);
    }
    return 0.8 + 0.4 * c.r / (c.r + c.b);
}

struct Bands {
    double landing[kBands];  // mean x of the band's photons
    int count[kBands];
    uint64_t landed, emitted;
};

Bands trace_bands(const PrismScene& prism, irisfan_params glass) {
    const Scene scene = prism_on_table(prism);
    const PhotonPassResult result = run_pass(scene, settings_for(scene, glass, 200000));
    Bands bands{};
    bands.landed = outcome(result, PhotonOutcome::landed);
    bands.emitted = outcome_total(result);
    double sum[kBands] = {};
    for (const StoredPhoton& photon : result.photons) {
        const double t = ramp_position(photon_power(photon)) * kBands;
        if (std::fabs(t - std::round(t)) < kBandMargin * kBands) {
            continue;
        }
        const int band = std::min(kBands - 1, static_cast<int>(t));
        sum[band] += photon_position(photon).x;
        ++bands.count[band];
    }
    for (int k = 0; k < kBands; ++k) {
        bands.landing[k] = sum[k] / bands.count[k];
    }
    return bands;
}

// The band's expected landing: Snell's landing over the band's positions,
// each with the index the shader gives it, linear from red to magenta: at
// its position where it enters the glass, at the place its colour puts it
// where it leaves.
double band_by_snell(const PrismScene& prism, irisfan_params glass, int band) {
    const auto index = [&](double t) {
        return glass.ior_red + (glass.ior_magenta - glass.ior_red) * t;
    };
    constexpr int kSteps = 64;
    double sum = 0.0;
    for (int i = 0; i < kSteps; ++i) {
        const double t = band / static_cast<double>(kBands) + kBandMargin +
                         (1.0 / kBands - 2 * kBandMargin) * (i + 0.5) / kSteps;
        sum += landing_by_snell(prism, index(t), index(placed_position(ramp_colour(t))));
    }
    return sum / kSteps;
}

TEST(PrismCaustic, HueBandsLandWhereSnellsLawSendsThem) {
    const PrismScene prism;
    for (const irisfan_params glass :
         {irisfan_params{1.50f, 1.56f, 0, 0, 0}, irisfan_params{1.52f, 1.54f, 1, 2, 4}}) {
        SCOPED_TRACE(glass.ior_red);
        const Bands bands = trace_bands(prism, glass);
        // Nearly every photon of the spot goes through both faces.
        ASSERT_GT(bands.landed, bands.emitted * 99 / 100);
        for (int k = 0; k < kBands; ++k) {
            ASSERT_GT(bands.count[k], 5000) << "band " << k;
            EXPECT_NEAR(bands.landing[k], band_by_snell(prism, glass, k), kPixel) << "band " << k;
        }
    }
}

// The same prism in glasses of ever more dispersion: the spectrum spreads
// wider, and its hues run red to violet, the least bent first, in order.
TEST(PrismCaustic, SpreadGrowsWithDispersionHuesInOrder) {
    const PrismScene prism;
    double last_spread = 0.0;
    for (const float gap : {0.01f, 0.03f, 0.08f}) {
        SCOPED_TRACE(gap);
        const irisfan_params glass = {1.53f - gap / 2, 1.53f + gap / 2, 0, 0, 0};
        const Bands bands = trace_bands(prism, glass);
        // More index, more bending: each band lands nearer the prism than the
        // one before it.
        for (int k = 1; k < kBands; ++k) {
            EXPECT_LT(bands.landing[k], bands.landing[k - 1]) << "band " << k;
        }
        const double spread = bands.landing[0] - bands.landing[kBands - 1];
        EXPECT_GT(spread, last_spread);
        EXPECT_NEAR(spread,
                    band_by_snell(prism, glass, 0) - band_by_snell(prism, glass, kBands - 1),
                    2 * kPixel);
        last_spread = spread;
    }
}

}  // namespace
