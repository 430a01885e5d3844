// SPDX-License-Identifier: Apache-2.0
#include "programs/scene_run_options.h"

#include <algorithm>
#include <cstdlib>

#include "programs/program_seam.h"

CLI::Validator picture_size() {
    return CLI::Validator(
        [](std::string& text) {
            // x in any case, as every keyword is.
            const size_t cross = text.find_first_of("xX");
            if (cross == std::string::npos) {
                return "\"" + text + "\": not of the form WxH";
            }
            for (const std::string& side : {text.substr(0, cross), text.substr(cross + 1)}) {
                if (!whole_refusal(side, kSizeRange).empty()) {
                    return "\"" + text + "\": not of the form WxH with each " +
                           range_text(kSizeRange);
                }
            }
            return std::string();
        },
        "");
}

CLI::Validator png_name() {
    return CLI::Validator(
        [](std::string& text) {
            static const char* const kOtherFormats[] = {
                "jpg",  "jpeg", "jpe", "jfif", "gif", "bmp", "tif", "tiff", "webp",
                "tga",  "ppm",  "pgm", "pbm",  "pnm", "exr", "hdr", "avif", "heic",
                "heif", "jxl",  "jp2", "ico",  "svg", "pdf", "eps", "psd",  "qoi"};
            const size_t dot = text.rfind('.');
            if (dot == std::string::npos || text.find_first_of("/\\", dot) != std::string::npos) {
                return std::string();
            }
            const std::string extension = CLI::detail::to_lower(text.substr(dot + 1));
            for (const char* other : kOtherFormats) {
                if (extension == other) {
                    return "\"" + text + "\": the picture is PNG, which ." + text.substr(dot + 1) +
                           " does not name; give a name ending in .png";
                }
            }
            return std::string();
        },
        "");
}

CLI::Validator file_name() {
    return CLI::Validator(
        [](std::string& text) {
            return text.empty() ? std::string("\"\": names no file") : std::string();
        },
        "");
}

void read_picture_size(const std::string& text, int* width, int* height) {
    const size_t cross = text.find_first_of("xX");
    *width = std::atoi(text.substr(0, cross).c_str());
    *height = std::atoi(text.substr(cross + 1).c_str());
}

unsigned threads_to_run(unsigned given) {
    return given > 0 ? given : std::clamp(usable_cores(), 1u, kMaxThreads);
}
