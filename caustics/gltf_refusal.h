// SPDX-License-Identifier: Apache-2.0
// How the loader refuses a file: every check throws a Refusal, and the loader
// turns it into the message "FILE: what".
#pragma once

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "caustics/vec3.h"

struct Refusal {
    std::string what;
};

[[noreturn]] inline void refuse(const std::string& what) {
    throw Refusal{what};
}

// A number as a message shows it.
inline std::string str(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// A number from the file as it wrote it: the shortest digits that read back.
inline std::string shortest(double v) {
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, v).ptr);
}

inline bool all_finite(const std::vector<double>& v) {
    return std::all_of(v.begin(), v.end(), [](double x) { return std::isfinite(x); });
}

inline bool finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
