// SPDX-License-Identifier: Apache-2.0
// The progress bar's line fits the terminal's width, whatever it is and
// however long the phase's name: never into the last column, the bar given up
// before the name, the name cut before the percentage.
#include <gtest/gtest.h>

#include <string>

#include "display/progress.h"

namespace {

// The longest phase name the programs draw (irisfan-caustics, with its
// reference, over ten or more passes).
constexpr const char* kLongPhase = "reference gathering, pass 10 of 10";

TEST(ProgressLine, FitsEveryWidth) {
    for (const char* phase : {"tracing", kLongPhase}) {
        for (int columns = 1; columns <= 200; ++columns) {
            for (double fraction : {0.0, 0.25, 1.0}) {
                const std::string line = progress_line(phase, fraction, columns);
                EXPECT_LT(static_cast<int>(line.size()), columns)
                    << phase << " at " << columns << " columns: '" << line << "'";
                if (columns >= 5) {
                    EXPECT_NE(line.find(fraction == 1.0 ? "100%"
                                        : fraction > 0  ? "25%"
                                                        : "0%"),
                              std::string::npos)
                        << "'" << line << "' at " << columns << " columns";
                }
            }
        }
        EXPECT_LT(progress_step_line(phase, 12).size(), 12u);
    }
}

TEST(ProgressLine, GivesUpTheBarThenTheName) {
    struct Case {
        const char* phase;
        int columns;
        const char* line;
    };
    // The bar is 40 wide where it fits, narrower down to 10, then none.
    const Case cases[] = {
        {"tracing", 80, "tracing  [####################....................]  50%"},
        {"tracing", 0, "tracing  [####################....................]  50%"},  // unknown: 80
        {"tracing", 30, "tracing  [######.......]  50%"},
        {"tracing", 20, "tracing  50%"},
        {"tracing", 9, "tra  50%"},
        {"tracing", 4, "50%"},
        {"tracing", 3, ""},
        {kLongPhase, 60, "reference gathering, pass 10 of 10 [########.........]  50%"},
        {kLongPhase, 30, "reference gathering, pas  50%"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(progress_line(c.phase, 0.5, c.columns), c.line) << c.columns << " columns";
    }
    EXPECT_EQ(progress_step_line("encoding the picture", 12), "encoding th");
    EXPECT_EQ(progress_step_line("encoding the picture", 80), "encoding the picture");
}

}  // namespace
