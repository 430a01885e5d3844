// SPDX-License-Identifier: Apache-2.0
#include "programs/shortest_float.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// The shortest digits that read back, from to_chars as d.ddde±x, laid out
// as the programs print them.
template <typename Real>
std::string shortest_decimal_of(Real value) {
    if (!std::isfinite(value)) {
        return std::isnan(value) ? "nan" : value < 0 ? "-inf" : "inf";
    }
    // Zero is 0 whatever its sign, which reads back as the same value.
    if (value == 0) {
        return "0";
    }
    const std::string sign = std::signbit(value) ? "-" : "";
    char text[48];
    const std::to_chars_result written = std::to_chars(
        text, text + sizeof text - 1, std::fabs(value), std::chars_format::scientific);
    *written.ptr = '\0';
    const char* const e = std::strchr(text, 'e');
    std::string digits(text, static_cast<size_t>(e - text));
    if (digits.size() > 1) {
        digits.erase(1, 1);  // the point
    }
    const int exponent = std::atoi(e + 1);
    const int count = static_cast<int>(digits.size());
    if (exponent < -4 || exponent >= 16) {
        const std::string fraction = count > 1 ? "." + digits.substr(1) : "";
        return sign + digits.substr(0, 1) + fraction + "e" + std::to_string(exponent);
    }
    if (exponent < 0) {
        return sign + "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    }
    if (exponent + 1 >= count) {
        return sign + digits + std::string(static_cast<size_t>(exponent + 1 - count), '0');
    }
    const size_t point = static_cast<size_t>(exponent + 1);
    return sign + digits.substr(0, point) + "." + digits.substr(point);
}

}  // namespace

std::string shortest_float(float value) {
    return shortest_decimal_of(value);
}

std::string shortest_double(double value) {
    return shortest_decimal_of(value);
}
