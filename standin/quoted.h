// SPDX-License-Identifier: Apache-2.0
// Input quoted in a message, for every program and library above the
// plug-in: on one line, and cut short, so that a name of 400 KB (a data: URI,
// say) or of many lines cannot flood the terminal.
#pragma once

#include <string>

// The most characters of quoted input a message shows.
constexpr size_t kMostQuotedBytes = 60;

// The text up to its first line break, at most kMostQuotedBytes of it (never
// cutting a UTF-8 character in two), "..." where any was left out.
inline std::string one_line(const std::string& text) {
    size_t end = text.find_first_of("\r\n");
    const bool cut_at_break = end != std::string::npos;
    if (!cut_at_break) {
        end = text.size();
    }
    const bool too_long = end > kMostQuotedBytes;
    if (too_long) {
        end = kMostQuotedBytes;
        // Back to the start of the character the cut falls in.
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xc0) == 0x80) {
            --end;
        }
    }
    return text.substr(0, end) + (cut_at_break || too_long ? "..." : "");
}

// The text in double quotes, on one line and cut short.
inline std::string quoted_input(const std::string& text) {
    return "\"" + one_line(text) + "\"";
}
