// SPDX-License-Identifier: Apache-2.0
#include "programs/scene_run_options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdlib>

#include "programs/program_seam.h"
#include "standin/quoted.h"

CLI::Validator picture_size() {
    // CLI11 takes an empty string from a validator as acceptance and any other as the error to
    // show; the empty description adds nothing to the help.
    return CLI::Validator(
        [](std::string& text) {
            // x in any case, as every keyword is.
            const size_t cross = text.find_first_of("xX");
            if (cross == std::string::npos) {
                return quoted_input(text) + ": not of the form WxH";
            }
            // The cut is at the first x, so 640x480x2 has 640 and 480x2 as its sides, and x480 an
            // empty first side.
            for (const std::string& side : {text.substr(0, cross), text.substr(cross + 1)}) {
                if (!whole_refusal(side, kSizeRange).empty()) {
                    return quoted_input(text) + ": not of the form WxH with each " +
                           range_text(kSizeRange);
                }
            }
            return std::string();
        },
        "");
}

namespace {

// The extension after a name's last dot, in lower case; empty when it has
// none.
std::string extension_of(const std::string& name) {
    const size_t dot = name.rfind('.');
    // A dot before the last separator belongs to a folder: out.d/pic has no extension. A name
    // ending in a dot gives an empty one too.
    if (dot == std::string::npos || name.find_first_of("/\\", dot) != std::string::npos) {
        return std::string();
    }
    return CLI::detail::to_lower(name.substr(dot + 1));
}

// Refuses a name that ends in another picture format's extension than PNG's
// (and EXR's, when `exr` is written too).
CLI::Validator picture_name(bool exr) {
    return CLI::Validator(
        [exr](std::string& text) {
            static const char* const kOtherFormats[] = {
                "jpg",  "jpeg", "jpe", "jfif", "gif", "bmp", "tif", "tiff", "webp",
                "tga",  "ppm",  "pgm", "pbm",  "pnm", "exr", "hdr", "avif", "heic",
                "heif", "jxl",  "jp2", "ico",  "svg", "pdf", "eps", "psd",  "qoi"};
            const std::string extension = extension_of(text);
            // This must come before the table, which lists exr as well: with `exr` false, pic.exr
            // goes on to be refused there.
            if (extension.empty() || (exr && extension == "exr")) {
                return std::string();
            }
            for (const char* other : kOtherFormats) {
                if (extension == other) {
                    // Cut from the name again to keep the user's own case: pic.JPG matches jpg but
                    // is reported as .JPG.
                    const std::string given = text.substr(text.rfind('.') + 1);
                    return exr ? "\"" + text + "\": the picture is PNG or EXR, which ." + given +
                                     " does not name; give a name ending in .png or .exr"
                               : "\"" + text + "\": the picture is PNG, which ." + given +
                                     " does not name; give a name ending in .png";
                }
            }
            // An extension outside the table passes, so pic.v2 is taken as a name.
            return std::string();
        },
        "");
}

}  // namespace

CLI::Validator png_name() {
    return picture_name(false);
}

CLI::Validator png_or_exr_name() {
    return picture_name(true);
}

bool is_exr_name(const std::string& name) {
    return extension_of(name) == "exr";
}

CLI::Validator names_a(const std::string& what) {
    // `what` is captured by copy, since the validator outlives this call.
    return CLI::Validator(
        [what](std::string& text) {
            return text.empty() ? "\"\": names no " + what : std::string();
        },
        "");
}

// Needs text that picture_size() has accepted: atoi reports no errors, and the cut relies on an x
// being there.
void read_picture_size(const std::string& text, int* width, int* height) {
    const size_t cross = text.find_first_of("xX");
    *width = std::atoi(text.substr(0, cross).c_str());
    *height = std::atoi(text.substr(cross + 1).c_str());
}

unsigned threads_to_run(unsigned given) {
    // The lower bound turns an uncounted 0 into one thread; 128 cores give 64. A given count is
    // returned unclamped.
    return given > 0 ? given : std::clamp(usable_cores(), 1u, kMaxThreads);
}
