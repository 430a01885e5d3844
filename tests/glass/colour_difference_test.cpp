// SPDX-License-Identifier: Apache-2.0
// L*a*b* and CIEDE2000: the figures the spectral reference's caustic
// comparison stands on.
#include <gtest/gtest.h>

#include <random>

#include "glass/cielab.h"
#include "glass/colour_difference.h"

namespace {

// L* from the cube root of Y (the white's Y being 1), and below (6/29)^3 from
// the straight line 24389/27 Y; a grey has a* = b* = 0 exactly. The primaries
// from the XYZ of sRGB's published four-digit matrix (red 0.4124, 0.2126,
// 0.0193; green 0.3576, 0.7152, 0.1192; blue 0.1805, 0.0722, 0.9505; white
// their sums) by the same formulas, worked apart from the code: within 0.02,
// the four digits' reach.
TEST(Cielab, GreysAndPrimaries) {
    struct Row {
        Rgb colour;
        Lab lab;
        double tolerance;
    } rows[] = {
        {{1.0, 1.0, 1.0}, {100.0, 0.0, 0.0}, 1e-12},
        {{0.18, 0.18, 0.18}, {49.4961, 0.0, 0.0}, 1e-4},    // 116 * 0.18^(1/3) - 16
        {{0.5, 0.5, 0.5}, {76.0693, 0.0, 0.0}, 1e-4},       // 116 * 0.5^(1/3) - 16
        {{0.001, 0.001, 0.001}, {0.9033, 0.0, 0.0}, 1e-4},  // 24389/27 * 0.001
        {{0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}, 1e-12},
        {{1.0, 0.0, 0.0}, {53.2329, 80.1053, 67.2228}, 0.02},
        {{0.0, 1.0, 0.0}, {87.7370, -86.1884, 83.1861}, 0.02},
        {{0.0, 0.0, 1.0}, {32.3026, 79.1936, -107.8537}, 0.02},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message()
                     << row.colour.r << " " << row.colour.g << " " << row.colour.b);
        const Lab lab = lab_from_linear_srgb(row.colour);
        EXPECT_NEAR(lab.l, row.lab.l, row.tolerance);
        EXPECT_NEAR(lab.a, row.lab.a, row.tolerance);
        EXPECT_NEAR(lab.b, row.lab.b, row.tolerance);
    }
}

// Every row is from the formula's published test pairs, each recomputed here
// step by step apart from the code before it was taken; their figures are
// given to four decimals. Two rows worked in full:
//
// (50, 0, 0) against (50, -1, 2), a neutral colour: C*ab mean 1.11803, so
// G = 0.5 (1 - sqrt(1.11803^7 / (1.11803^7 + 25^7))) = 0.4999905; a'2 =
// -1.4999905, C'2 = 2.4999943, C'1 = 0. With a neutral colour the hue
// difference is 0 and the mean hue is h'2 = 126.8697 degrees. dL' = 0, dC' =
// 2.4999943, dH' = 0; S_C = 1 + 0.045 * 1.2499972 = 1.0562499, so dE00 =
// 2.4999943 / 1.0562499 = 2.3669.
//
// (50, 2.49, -0.001) against (50, -2.49, 0.0011), hues either side of the
// wrap: G = 0.4998441, a' = +-3.7346118, C' = 3.7346119 both; h'1 =
// 359.98466, h'2 = 179.98312, so h'2 - h'1 = -180.0015 goes round to
// +179.9985 and dH' = 2 * 3.7346119 * sin(89.99923) = 7.4692239; the hues are
// more than 180 apart and sum under 360, so their mean is 89.98389 (not
// 269.98), where T = 0.6175417 and S_H = 1 + 0.015 * 3.7346119 * T =
// 1.0345942; R_T is about 0 that far from the blues' 275: dE00 = 7.4692239 /
// 1.0345942 = 7.2195. With 0.0010 in place of 0.0011 the hue difference is
// -179.9985 without wrapping, the mean hue 269.99, and dE00 7.1792.
TEST(Ciede2000, FormulasPublishedTestPairs) {
    struct Row {
        Lab first, second;
        double delta_e00;
    } rows[] = {
        {{50.0000, 2.6772, -79.7751}, {50.0000, 0.0000, -82.7485}, 2.0425},
        {{50.0000, 3.1571, -77.2803}, {50.0000, 0.0000, -82.7485}, 2.8615},
        {{50.0000, 2.8361, -74.0200}, {50.0000, 0.0000, -82.7485}, 3.4412},
        {{50.0000, -1.3802, -84.2814}, {50.0000, 0.0000, -82.7485}, 1.0000},
        {{50.0000, -1.1848, -84.8006}, {50.0000, 0.0000, -82.7485}, 1.0000},
        {{50.0000, -0.9009, -85.5211}, {50.0000, 0.0000, -82.7485}, 1.0000},
        // A neutral colour, either way round.
        {{50.0000, 0.0000, 0.0000}, {50.0000, -1.0000, 2.0000}, 2.3669},
        {{50.0000, -1.0000, 2.0000}, {50.0000, 0.0000, 0.0000}, 2.3669},
        // Hues nearly opposite, either side of the wrap at 0 and 360
        // degrees, for the hue difference and for the mean hue.
        {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0009}, 7.1792},
        {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0010}, 7.1792},
        {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0011}, 7.2195},
        {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0012}, 7.2195},
        {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0009, -2.4900}, 4.8045},
        {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0010, -2.4900}, 4.8045},
        {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0011, -2.4900}, 4.7461},
        {{50.0000, 2.5000, 0.0000}, {50.0000, 0.0000, -2.5000}, 4.3065},
        // Large differences in lightness, chroma and hue together.
        {{50.0000, 2.5000, 0.0000}, {73.0000, 25.0000, -18.0000}, 27.1492},
        {{50.0000, 2.5000, 0.0000}, {61.0000, -5.0000, 29.0000}, 22.8977},
        {{50.0000, 2.5000, 0.0000}, {56.0000, -27.0000, -3.0000}, 31.9030},
        {{50.0000, 2.5000, 0.0000}, {58.0000, 24.0000, 15.0000}, 19.4535},
        {{50.0000, 2.5000, 0.0000}, {50.0000, 3.1736, 0.5854}, 1.0000},
        {{50.0000, 2.5000, 0.0000}, {50.0000, 3.2972, 0.0000}, 1.0000},
        {{50.0000, 2.5000, 0.0000}, {50.0000, 1.8634, 0.5757}, 1.0000},
        {{50.0000, 2.5000, 0.0000}, {50.0000, 3.2592, 0.3350}, 1.0000},
        // Pairs of measured samples, across the lightnesses.
        {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
        {{63.0109, -31.0961, -5.8663}, {62.8187, -29.7946, -4.0864}, 1.2630},
        {{61.2901, 3.7196, -5.3901}, {61.4292, 2.2480, -4.9620}, 1.8731},
        {{35.0831, -44.1164, 3.7933}, {35.0232, -40.0716, 1.5901}, 1.8645},
        {{22.7233, 20.0904, -46.6940}, {23.0331, 14.9730, -42.5619}, 2.0373},
        {{36.4612, 47.8580, 18.3852}, {36.2715, 50.5065, 21.2231}, 1.4146},
        {{90.8027, -2.0831, 1.4410}, {91.1528, -1.6435, 0.0447}, 1.4441},
        {{90.9257, -0.5406, -0.9208}, {88.6381, -0.8985, -0.7239}, 1.5381},
        {{6.7747, -0.2908, -2.4247}, {5.8714, -0.0985, -2.2286}, 0.6377},
        {{2.0776, 0.0795, -1.1350}, {0.9033, -0.0636, -0.5514}, 0.9082},
    };
    int number = 0;
    for (const Row& row : rows) {
        ++number;
        EXPECT_NEAR(delta_e00(row.first, row.second), row.delta_e00, 5e-5) << "pair " << number;
    }
}

// The formula is symmetric and 0 only for equal colours: random pairs, near
// and far, across the hue circle, some of them neutral.
TEST(Ciede2000, SymmetricAndZeroOnlyForEqualColours) {
    std::mt19937_64 stream(7);
    std::uniform_real_distribution<double> l(0.0, 100.0), ab(-120.0, 120.0), near(-1.0, 1.0);
    for (int k = 0; k < 2000; ++k) {
        const Lab first = {l(stream), k % 10 == 0 ? 0.0 : ab(stream),
                           k % 10 == 0 ? 0.0 : ab(stream)};
        const Lab second = k % 2 == 0 ? Lab{l(stream), ab(stream), ab(stream)}
                                      : Lab{first.l + near(stream), first.a + near(stream),
                                            first.b + near(stream)};
        const double forth = delta_e00(first, second);
        EXPECT_NEAR(forth, delta_e00(second, first), 1e-9 * (1.0 + forth)) << k;
        EXPECT_GT(forth, 0.0) << k;
        EXPECT_EQ(delta_e00(first, first), 0.0) << k;
    }
}

}  // namespace
