// SPDX-License-Identifier: Apache-2.0
#include "programs/shortest_float.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Whether mantissa x 10^power, as strtof reads it, is `value`.
bool reads_back(uint64_t mantissa, int power, float value) {
    char text[40];
    std::snprintf(text, sizeof text, "%llue%d", static_cast<unsigned long long>(mantissa), power);
    return std::strtof(text, nullptr) == value;
}

}  // namespace

std::string shortest_float(float value) {
    if (!std::isfinite(value)) {
        return std::isnan(value) ? "nan" : value < 0.0f ? "-inf" : "inf";
    }
    const std::string sign = std::signbit(value) ? "-" : "";
    if (value == 0.0f) {
        return sign + "0";
    }
    const float magnitude = std::fabs(value);
    // The value rounded to `digits` significant digits, then the decimals one
    // unit either side: below a power of two the floats are closer together,
    // so the nearest decimal can miss where its neighbour above reads back.
    // Nine digits always read back.
    std::string digits_text;
    int exponent = 0;
    for (int digits = 1; digits <= 9 && digits_text.empty(); ++digits) {
        char text[32];
        std::snprintf(text, sizeof text, "%.*e", digits - 1, static_cast<double>(magnitude));
        std::string rounded;
        for (const char* c = text; *c != 'e'; ++c) {
            if (*c != '.') {
                rounded += *c;
            }
        }
        exponent = std::atoi(std::strchr(text, 'e') + 1);
        const uint64_t nearest = std::strtoull(rounded.c_str(), nullptr, 10);
        uint64_t least = 1;  // the least number of `digits` digits
        for (int k = 1; k < digits; ++k) {
            least *= 10;
        }
        for (const uint64_t candidate : {nearest, nearest + 1, nearest - 1}) {
            const std::string candidate_text = std::to_string(candidate);
            if (candidate >= least && candidate_text.size() == static_cast<size_t>(digits) &&
                reads_back(candidate, exponent - digits + 1, magnitude)) {
                digits_text = candidate_text;
                break;
            }
        }
    }
    const int count = static_cast<int>(digits_text.size());
    if (exponent < -4 || exponent >= 16) {
        const std::string fraction = count > 1 ? "." + digits_text.substr(1) : "";
        return sign + digits_text.substr(0, 1) + fraction + "e" + std::to_string(exponent);
    }
    if (exponent < 0) {
        return sign + "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits_text;
    }
    if (exponent + 1 >= count) {
        return sign + digits_text + std::string(static_cast<size_t>(exponent + 1 - count), '0');
    }
    const size_t point = static_cast<size_t>(exponent + 1);
    return sign + digits_text.substr(0, point) + "." + digits_text.substr(point);
}
