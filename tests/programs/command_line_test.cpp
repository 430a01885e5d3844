// SPDX-License-Identifier: Apache-2.0
// The readers both command lines share: what counts as a number, and how a
// range is written in a refusal.
#include <gtest/gtest.h>
#include <CLI/CLI.hpp>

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

// A command line of one option, --x, bound to `value` and checked by
// `validator`, given `text`.
template <typename T>
Parsed read_x(const std::string& text, const CLI::Validator& validator, T* value,
              std::string* message) {
    CLI::App app{"", "test"};
    keep_conventions(app);
    app.add_option("--x", *value)->type_name("X")->transform(validator);
    const char* argv[] = {"test", "--x", text.c_str()};
    return parse_command_line(app, 3, argv, message);
}

TEST(CommandLine, RangesAreWrittenAsTheyAreChecked) {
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
        double value = NAN;
        std::string message;
        ASSERT_EQ(read_x(c.inside, real_in(c.range), &value, &message), Parsed::go_on) << message;
        EXPECT_EQ(bits(value), bits(std::strtod(c.inside, nullptr))) << c.text;
        ASSERT_EQ(read_x(c.outside, real_in(c.range), &value, &message), Parsed::refused)
            << c.outside << " taken for " << c.text;
        EXPECT_EQ(message,
                  "--x \"" + std::string(c.outside) + "\": out of range, must be " + c.text);
    }
    EXPECT_EQ(range_text(WholeRange{1, 64}), "from 1 to 64");
}

// A value bound to a field is the number the readers above read, to the bit:
// CLI11's own conversion would read a leading 0 as octal, and a real by
// strtold, rounded twice.
TEST(CommandLine, BoundFieldsHoldTheNumbersAsRead) {
    uint64_t whole = 0;
    std::string message;
    ASSERT_EQ(read_x("010", whole_in({0, 100}), &whole, &message), Parsed::go_on) << message;
    EXPECT_EQ(whole, 10u);
    // Just above the midpoint between 1 and the next double: strtod rounds it
    // up, while strtold keeps the midpoint itself, which then rounds to even.
    const char* const above_midpoint = "1.00000000000000011102230246251565404236316680908203126";
    double real = NAN;
    ASSERT_EQ(read_x(above_midpoint, real_in({}), &real, &message), Parsed::go_on) << message;
    EXPECT_EQ(bits(real), bits(std::strtod(above_midpoint, nullptr)));
    EXPECT_NE(bits(real), bits(1.0));
}

}  // namespace
