// SPDX-License-Identifier: Apache-2.0
// The JSON writer of both programs: what JSON cannot hold, and the layout
// both documents share.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "programs/json_writer.h"

namespace {

// Pins the exact text the JSON helpers return. A document is built by nesting them: each value is
// formatted first, and the containers join those finished texts without quoting them again, so a
// string member needs json_string while "1" stays a number.
TEST(JsonWriter, WritesNullForWhatJsonHasNoNumberFor) {
    for (double value : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
        EXPECT_EQ(json_number(value, 12), "null");
        EXPECT_EQ(json_fixed(value, 1), "null");
        EXPECT_EQ(json_float(static_cast<float>(value)), "null");
    }
    EXPECT_EQ(json_number(1.0 / 3.0, 12), "0.333333333333");
    EXPECT_EQ(json_number(60.0, 12), "60");
    EXPECT_EQ(json_fixed(0.1, 1), "0.1");
    EXPECT_EQ(json_float(1.7f), "1.7");
    // 2^64 - 1 needs all 64 bits; a detour through double would round it to 18446744073709551616.
    EXPECT_EQ(json_whole(std::numeric_limits<uint64_t>::max()), "18446744073709551615");
}

TEST(JsonWriter, EscapesQuotesBackslashesAndControlCharacters) {
    EXPECT_EQ(json_string("crown"), "\"crown\"");
    EXPECT_EQ(json_string("a \"b\" \\ c"), "\"a \\\"b\\\" \\\\ c\"");
    EXPECT_EQ(json_string("tab\there\nline\x01"), "\"tab\\u0009here\\u000aline\\u0001\"");
    // The literal is split before C because a hex escape takes in every hex digit that follows,
    // and C is one.
    EXPECT_EQ(json_string("20 \xc2\xb0"
                          "C"),
              "\"20 \xc2\xb0"
              "C\"");  // UTF-8 passes through
}

TEST(JsonWriter, OneMemberALineAndTheValuesOnIt) {
    // Only top-level members and the rows of json_array_of_lines get lines of their own; nested
    // objects and json_array stay on one line.
    const std::string document = json_document({
        {"name", json_string("x")},
        {"params", json_object({{"a", "1"}, {"b", kJsonNull}})},
        {"rows", json_array_of_lines({json_object({{"t", "0.0"}}), json_object({{"t", "0.1"}})})},
        {"rgb", json_array({"1", "2", "3"})},
    });
    EXPECT_EQ(document,
              "{\n"
              "  \"name\": \"x\",\n"
              "  \"params\": {\"a\": 1, \"b\": null},\n"
              "  \"rows\": [\n"
              "    {\"t\": 0.0},\n"
              "    {\"t\": 0.1}\n"
              "  ],\n"
              "  \"rgb\": [1, 2, 3]\n"
              "}\n");
}

}  // namespace
