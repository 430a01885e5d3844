// SPDX-License-Identifier: Apache-2.0
// The colour science of the spectral reference: the colour matching table as
// built, linear sRGB, the spectrum's colour and dominant wavelengths.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "glass/colour_matching.h"
#include "glass/dominant_wavelength.h"
#include "glass/ramp_hues.h"
#include "glass/srgb.h"
#include "glass/wavelength_colour.h"

namespace {

double channel(const Rgb& c, int k) {
    return k == 0 ? c.r : k == 1 ? c.g : c.b;
}

// The table as built from the package's file: its range and the peaks of the
// three functions as the CIE 1931 tables publish them (y is 1 at 555 nm by
// the definition of the luminous efficiency), so a shifted or mixed-up row
// shows.
TEST(ColourMatching, TableHoldsThePublishedFunctions) {
    EXPECT_EQ(kColourMatching.first_nm, 360.0);
    EXPECT_EQ(kColourMatching.last_nm, 830.0);
    EXPECT_EQ(kColourMatching.count, 95);
    struct Peak {
        double nm;
        double Xyz::*function;
        double value;
    } peaks[] = {{600.0, &Xyz::x, 1.0622}, {555.0, &Xyz::y, 1.0}, {445.0, &Xyz::z, 1.7826}};
    for (const Peak& peak : peaks) {
        EXPECT_EQ(colour_matching(peak.nm).*peak.function, peak.value) << peak.nm << " nm";
        for (double nm = 360.0; nm <= 830.0; nm += 5.0) {
            EXPECT_LE(colour_matching(nm).*peak.function, peak.value) << nm << " nm";
        }
    }
}

// Linear between samples, nothing outside the table.
TEST(ColourMatching, InterpolatesLinearlyAndIsZeroOutside) {
    const Xyz a = colour_matching(550.0);
    const Xyz b = colour_matching(555.0);
    const Xyz quarter = colour_matching(551.25);
    EXPECT_DOUBLE_EQ(quarter.x, a.x + (b.x - a.x) * 0.25);
    EXPECT_DOUBLE_EQ(quarter.y, a.y + (b.y - a.y) * 0.25);
    EXPECT_DOUBLE_EQ(quarter.z, a.z + (b.z - a.z) * 0.25);
    EXPECT_EQ(colour_matching(830.0).x, kColourMatching.x[94]);
    for (double nm : {359.9, 830.1, static_cast<double>(NAN)}) {
        const Xyz outside = colour_matching(nm);
        EXPECT_EQ(outside.x + outside.y + outside.z, 0.0) << nm;
    }
}

// The matrix's white, linear sRGB (1, 1, 1), is D65 to the four digits the
// matrix is published to; and a colour goes to XYZ and back unchanged.
TEST(Srgb, WhiteIsD65AndTheWayBackIsTheInverse) {
    const Xyz white = xyz_from_linear_srgb({1.0, 1.0, 1.0});
    const double sum = white.x + white.y + white.z;
    EXPECT_NEAR(white.x / sum, kWhiteX, 1e-4);
    EXPECT_NEAR(white.y / sum, kWhiteY, 1e-4);
    const Rgb colours[] = {{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}, {0.3, -0.2, 2.0}};
    for (const Rgb& c : colours) {
        const Rgb back = linear_srgb_from_xyz(xyz_from_linear_srgb(c));
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(channel(back, k), channel(c, k), 1e-14);
        }
    }
}

// Equal energy over 380-780 nm, one wavelength in each of N even strata at a
// random place inside it. Each stratum's sample is off its stratum's mean by
// at most the function's swing over the stratum, so the mean is off by at
// most the total variation over N: the stratified sum's precision.
TEST(SpectralColour, MeanOverTheSpectrumIsWhite) {
    const int n = 1000000;
    const double width = kSpectrumLast_nm - kSpectrumFirst_nm;
    std::mt19937_64 stream(1);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    double sum[3] = {0.0, 0.0, 0.0};
    for (int i = 0; i < n; ++i) {
        const Rgb c = wavelength_colour(kSpectrumFirst_nm + width * (i + u(stream)) / n);
        for (int k = 0; k < 3; ++k) {
            sum[k] += channel(c, k);
        }
    }
    // Linear between samples, the variation is the sum of the steps.
    double variation[3] = {0.0, 0.0, 0.0};
    for (double nm = kSpectrumFirst_nm; nm < kSpectrumLast_nm; nm += 5.0) {
        const Rgb a = wavelength_colour(nm);
        const Rgb b = wavelength_colour(nm + 5.0);
        for (int k = 0; k < 3; ++k) {
            variation[k] += std::fabs(channel(b, k) - channel(a, k));
        }
    }
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(sum[k] / n, 1.0, variation[k] / n) << "channel " << k;
    }
    // Spectral colours lie outside the sRGB gamut: the green of blue-green
    // light is negative in red, and that stays in the sums.
    EXPECT_LT(wavelength_colour(500.0).r, 0.0);
}

// Colorimetry's dominant wavelengths of the sRGB primaries, as whole
// nanometres; the tolerance is that rounding.
TEST(DominantWavelength, SrgbPrimariesLieWhereColorimetryPutsThem) {
    struct Case {
        const char* name;
        Rgb colour;
        double nm;
    } cases[] = {
        {"red", {1.0, 0.0, 0.0}, 611.0},
        {"green", {0.0, 1.0, 0.0}, 549.0},
        {"blue", {0.0, 0.0, 1.0}, 464.0},
    };
    for (const Case& c : cases) {
        double nm = 0.0;
        ASSERT_TRUE(dominant_wavelength(xyz_from_linear_srgb(c.colour), &nm)) << c.name;
        EXPECT_NEAR(nm, c.nm, 0.5) << c.name;
    }
}

// A spectral colour's dominant wavelength is its own, whatever its
// brightness; between samples too, since the locus is the same interpolation.
TEST(DominantWavelength, OfASpectralColourIsItsWavelength) {
    for (double nm = 430.0; nm <= 650.0; nm += 3.7) {
        const Xyz c = colour_matching(nm);
        double found = 0.0;
        ASSERT_TRUE(dominant_wavelength({c.x * 0.3, c.y * 0.3, c.z * 0.3}, &found)) << nm;
        EXPECT_NEAR(found, nm, 1e-9);
    }
}

// Purples mix the spectrum's two ends and the white point is no hue: none
// has a wavelength.
TEST(DominantWavelength, PurplesAndWhiteHaveNone) {
    const Rgb colours[] = {{1.0, 0.0, 1.0}, {0.5, 0.0, 0.5}, {1.0, 0.2, 0.6}};
    for (const Rgb& c : colours) {
        double nm = -1.0;
        EXPECT_FALSE(dominant_wavelength(xyz_from_linear_srgb(c), &nm))
            << c.r << " " << c.g << " " << c.b << ": " << nm;
    }
    EXPECT_FALSE(dominant_wavelength({kWhiteX, kWhiteY, 1.0 - kWhiteX - kWhiteY}, nullptr));
    EXPECT_FALSE(dominant_wavelength({0.0, 0.0, 0.0}, nullptr));
}

// Red to blue have a dominant wavelength; magenta has none. (That the
// library's ramp gives these colours is tested through its exports, in
// tests/plugin/colour_ramp_test.cpp.)
TEST(RampHues, RedToBlueHaveAWavelengthMagentaNone) {
    for (int h = 0; h < kRampHueCount; ++h) {
        double nm = 0.0;
        EXPECT_EQ(ramp_wavelength(kRampHues[h], &nm), h < kSpectralHueCount) << kRampHues[h].name;
    }
}

// The nearest hue goes by the direction from white alone: a hue's own colour
// at any brightness is itself, light of a hue's dominant wavelength is that
// hue, and colours either side of the places the angle wraps (cyan lies at
// -179.8 degrees, red at 0.2) go to the hue they straddle. Light of one
// wavelength is never magenta, which mixes the spectrum's two ends.
TEST(RampHues, NearestHueByDirectionFromWhite) {
    for (int h = 0; h < kRampHueCount; ++h) {
        const Rgb c = kRampHues[h].colour;
        EXPECT_EQ(nearest_ramp_hue(c), h) << kRampHues[h].name;
        EXPECT_EQ(nearest_ramp_hue({c.r * 0.02, c.g * 0.02, c.b * 0.02}), h) << kRampHues[h].name;
        double nm;
        if (ramp_wavelength(kRampHues[h], &nm)) {
            EXPECT_EQ(nearest_ramp_hue(wavelength_colour(nm)), h) << kRampHues[h].name;
        }
    }
    struct Row {
        Rgb colour;
        int hue;  // -1: none
    } rows[] = {
        {{0.0, 0.52, 0.5}, 3}, {{0.0, 0.5, 0.52}, 3},    {{1.0, 0.01, 0.0}, 0},
        {{1.0, 0.0, 0.01}, 0}, {{1.0, 1.0, 1.0}, -1},    {{0.3, 0.3, 0.3}, -1},
        {{0.0, 0.0, 0.0}, -1}, {{-1.0, -1.0, -1.0}, -1},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(nearest_ramp_hue(row.colour), row.hue)
            << row.colour.r << " " << row.colour.g << " " << row.colour.b;
    }
    for (double nm = kSpectrumFirst_nm; nm <= kSpectrumLast_nm; nm += 1.0) {
        EXPECT_NE(nearest_ramp_hue(wavelength_colour(nm)), kRampHueCount - 1) << nm << " nm";
    }
}

}  // namespace
