// SPDX-License-Identifier: Apache-2.0
// A parameter printed as the fewest significant digits that read back as the
// same 32-bit float, across the float range.
#include "programs/shortest_float.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "tests/support/float_bits.h"

namespace {

float from_bits(uint32_t pattern) {
    float value;
    std::memcpy(&value, &pattern, sizeof value);
    return value;
}

// The significant digits of a printed number: its digits, without the
// sign, the point, the zeros before the first and after the last other digit,
// and the exponent.
int significant_digits(const std::string& text) {
    std::string digits;
    for (char c : text.substr(0, text.find('e'))) {
        if (c >= '0' && c <= '9' && !(digits.empty() && c == '0')) {
            digits += c;
        }
    }
    while (!digits.empty() && digits.back() == '0') {
        digits.pop_back();
    }
    return static_cast<int>(digits.size());
}

// Whether any decimal of `digits` significant digits reads back as `value`,
// found by trying every such decimal between the value's neighbours: an
// oracle that shares nothing with the code under test but strtof.
bool some_decimal_of(int digits, float value) {
    const double magnitude = std::fabs(static_cast<double>(value));
    const double below = std::nextafter(std::fabs(value), 0.0f);
    const double above = std::nextafter(std::fabs(value), INFINITY);
    for (int power = static_cast<int>(std::floor(std::log10(magnitude))) - digits - 1;
         power <= static_cast<int>(std::floor(std::log10(magnitude))) - digits + 2; ++power) {
        const double step = std::pow(10.0, power);
        for (double k = std::floor(below / step); k <= std::ceil(above / step); ++k) {
            char text[48];
            std::snprintf(text, sizeof text, "%.0fe%d", k, power);
            if (significant_digits(text) <= digits &&
                std::strtof(text, nullptr) == std::fabs(value)) {
                return true;
            }
        }
    }
    return false;
}

TEST(ShortestFloat, TheFewestDigitsThatReadBackInPlaceOrInENotation) {
    // Each text is the float's shortest decimal, worked out by hand from its
    // neighbours; in place from 1e-4 to below 1e16.
    struct Case {
        float value;
        const char* text;
    } cases[] = {
        {from_bits(0x00000001), "1e-45"},  // the least denormal
        {FLT_MIN, "1.1754944e-38"},        // the least normal
        {1e-10f, "1e-10"},                 //
        {0x1p-96f, "1.2621775e-29"},       // the nearest 8 digits, ...74, miss below 2^-96
        {1e-5f, "1e-5"},                   // below 1e-4: e-notation
        {1e-4f, "0.0001"},                 //
        {0x1p-10f, "0.0009765625"},        // exact, and no fewer digits
        {0.001f, "0.001"},                 //
        {0.1f, "0.1"},                     //
        {0.35f, "0.35"},                   //
        {1.0f, "1"},                       //
        {1.513f, "1.513"},                 //
        {static_cast<float>(29.0 / 6.0), "4.8333335"},  // boost_yellow at K = 1
        {10.2f, "10.2"},                                //
        {100.0f, "100"},                                // not 1e+02
        {103.0f, "103"},                                //
        {16777216.0f, "16777216"},                      // 2^24
        {16777218.0f, "16777218"},                      //
        {1e15f, "1000000000000000"},                    // 999999986991104 reads back from 1e15
        {1e16f, "1e16"},                                // from 1e16: e-notation
        {0x1p90f, "1.2379401e27"},                      // ...400 misses below 2^90
        {FLT_MAX, "3.4028235e38"},                      // 4e38 would be infinite
        {-2.5f, "-2.5"},                                //
        {-0.0f, "0"},                                   // the sign of zero says nothing here
        {0.0f, "0"},                                    //
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shortest_float(c.value), c.text) << c.text;
    }
}

TEST(ShortestFloat, EveryFloatReadsBackAndNoFewerDigitsDo) {
    std::mt19937 engine(7);
    for (int i = 0; i < 100000; ++i) {
        const uint32_t pattern = engine();
        const float value = from_bits(pattern);
        if (!std::isfinite(value) || value == 0.0f) {
            continue;
        }
        const std::string text = shortest_float(value);
        ASSERT_EQ(bits(std::strtof(text.c_str(), nullptr)), pattern) << text;
        // The oracle is slow: every 50th float.
        if (i % 50 == 0 && significant_digits(text) > 1) {
            ASSERT_FALSE(some_decimal_of(significant_digits(text) - 1, value)) << text;
        }
    }
}

TEST(ShortestDouble, TheFewestDigitsThatReadBackAsTheDouble) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {1.0000001, "1.0000001"},                   // 1.00000 to five places
        {1.0 + DBL_EPSILON, "1.0000000000000002"},  // the least double above 1
        {1.5168, "1.5168"},                         //
        {0.1, "0.1"},                               //
        {1e-5, "1e-5"},                             //
        {64.0, "64"},                               //
        {1e300, "1e300"},                           //
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shortest_double(c.value), c.text) << c.text;
    }
    std::mt19937_64 engine(7);
    for (int i = 0; i < 100000; ++i) {
        const uint64_t pattern = engine();
        double value;
        std::memcpy(&value, &pattern, sizeof value);
        if (std::isfinite(value)) {
            const std::string text = shortest_double(value);
            const double read = std::strtod(text.c_str(), nullptr);
            uint64_t back;
            std::memcpy(&back, &read, sizeof back);
            ASSERT_EQ(back, pattern) << text;
        }
    }
}

}  // namespace
