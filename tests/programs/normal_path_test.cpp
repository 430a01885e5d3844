// SPDX-License-Identifier: Apache-2.0
// A path as Linux writes it, "." and ".." taken out by its words: what the
// programs print and load for a file found from their own folder. (On
// Windows it is the system's own reading; check_installed_paths.sh runs
// the programs there.)
#include <gtest/gtest.h>

#include "programs/program_seam.h"

namespace {

TEST(NormalPath, TakesOutDotsAndDoubledSlashes) {
    const struct {
        const char* path;
        const char* normal;
    } cases[] = {
        {"/opt/irisfan/bin/../lib/irisfan/irisfan.so", "/opt/irisfan/lib/irisfan/irisfan.so"},
        {"/opt/irisfan/bin/./irisfan.so", "/opt/irisfan/bin/irisfan.so"},
        {"/opt//irisfan/", "/opt/irisfan"},
        {"/a/b/../../..", "/"},  // nothing is above the root
        {"/..", "/"},
        {"/", "/"},
        {"a/../../b", "../b"},  // a relative path keeps what leads above it
        {"../../x", "../../x"},
        {"a/..", "."},
        {"", "."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(normal_path(c.path), c.normal) << c.path;
    }
}

}  // namespace
