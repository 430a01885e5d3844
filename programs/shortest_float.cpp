// SPDX-License-Identifier: Apache-2.0
#include "programs/shortest_float.h"

#include <cstdio>
#include <cstdlib>

std::string shortest_float(float value) {
    char text[32];
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) {
            break;
        }
    }
    return text;
}
