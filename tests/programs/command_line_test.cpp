// SPDX-License-Identifier: Apache-2.0
// The readers both command lines share: what counts as a number, and how a
// range is written in a refusal.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "programs/command_line.h"
#include "tests/support/float_bits.h"

namespace {

TEST(CommandLine, RealNumbersAreDecimalOrScientific) {
    // Each reads as strtod reads it, to the bit.
    for (const char* text : {"1", "-1", "+1", "1.5", ".5", "5.", "-.5", "1e3", "1E-3", "2.5e+2",
                             "0", "-0", "1e-320", "1.7976931348623157e308"}) {
        double value = NAN;
        EXPECT_TRUE(parse_real(text, &value)) << text;
        EXPECT_EQ(bits(value), bits(std::strtod(text, nullptr))) << text;
    }
    // strtod would take the hexadecimal, infinite, NaN and spaced ones.
    for (const char* text :
         {"",    ".",    "-",   "+",        "e3", "1e", "1e+", "1.5.2", "0x10", "0x1p3",
          "inf", "-inf", "nan", "infinity", " 1", "1 ", "1,5", "1e400", "--1",  "1e3.5"}) {
        double value = 7.0;
        EXPECT_FALSE(parse_real(text, &value)) << text;
        EXPECT_EQ(value, 7.0) << text;
    }
}

TEST(CommandLine, WholeNumbersAreDecimalDigitsThatFit64Bits) {
    uint64_t value = 0;
    EXPECT_TRUE(parse_whole("0", &value));
    EXPECT_EQ(value, 0u);
    EXPECT_TRUE(parse_whole("007", &value));
    EXPECT_EQ(value, 7u);
    EXPECT_TRUE(parse_whole("18446744073709551615", &value));
    EXPECT_EQ(value, UINT64_MAX);
    for (const char* text :
         {"", "-1", "+1", "1.0", "5.", "1e3", "0x10", " 1", "1 ", "18446744073709551616"}) {
        EXPECT_FALSE(parse_whole(text, &value)) << text;
    }
}

TEST(CommandLine, RangesAreWrittenAsTheyAreChecked) {
    const GivenOption option{"--x", {}};
    struct Case {
        RealRange range;
        const char* text;
        const char* inside;   // a value the range holds
        const char* outside;  // and one it does not
    } cases[] = {
        {{1.0, 4.0}, "from 1 to 4", "4", "4.0000001"},
        {{0.0, 180.0, true}, "above 0 and below 180", "1e-300", "0"},
        {{0.35, HUGE_VAL}, "at least 0.35", "0.35", "0.3499999"},
        {{1.0, HUGE_VAL, true}, "above 1", "1.0000001", "1"},
        {{-HUGE_VAL, 2.0}, "at most 2", "-1e300", "2.5"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(range_text(c.range), c.text);
        EXPECT_EQ(bits(read_real(option, c.inside, c.range)), bits(std::strtod(c.inside, nullptr)))
            << c.text;
        try {
            read_real(option, c.outside, c.range);
            ADD_FAILURE() << c.outside << " taken for " << c.text;
        } catch (const CLI::ParseError& refusal) {
            EXPECT_EQ(std::string(refusal.what()),
                      "--x \"" + std::string(c.outside) + "\": out of range, must be " + c.text);
        }
    }
    EXPECT_EQ(range_text(WholeRange{1, 64}), "from 1 to 64");
}

}  // namespace
