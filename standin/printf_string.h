// SPDX-License-Identifier: Apache-2.0
// printf's formatting into a string, for every program, library and test
// above the plug-in. Not iostreams: their locale set-up from many threads is
// noise a race detector reports.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <string>

inline std::string printf_string(const char* format, ...) __attribute__((format(printf, 1, 2)));
inline std::string printf_string(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    va_list measuring;
    va_copy(measuring, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, measuring);
    va_end(measuring);
    std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    std::vsnprintf(text.data(), text.size() + 1, format, arguments);
    va_end(arguments);
    return text;
}
