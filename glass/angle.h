// SPDX-License-Identifier: Apache-2.0
// Pi and the turns between degrees and radians, for every library, program
// and test above the plug-in.
#pragma once

inline constexpr double kPi = 3.14159265358979323846;

inline constexpr double radians(double degrees) {
    return degrees * (kPi / 180.0);
}

inline constexpr double degrees(double radians) {
    return radians * (180.0 / kPi);
}
