// SPDX-License-Identifier: Apache-2.0
#include "programs/scene_run_options.h"

#include <algorithm>
#include <thread>

void read_picture_size(const GivenOption& given, int* width, int* height) {
    const std::string& text = given.values[0];
    const size_t cross = text.find('x');
    if (cross == std::string::npos) {
        refuse_value(given.name, text, "not of the form WxH");
    }
    uint64_t w;
    uint64_t h;
    if (!parse_whole(text.substr(0, cross), &w) || !parse_whole(text.substr(cross + 1), &h) ||
        w < kSizeRange.least || w > kSizeRange.most || h < kSizeRange.least ||
        h > kSizeRange.most) {
        refuse_value(given.name, text, "not of the form WxH with each " + range_text(kSizeRange));
    }
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
}

unsigned threads_to_run(unsigned given) {
    return given > 0 ? given : std::clamp(std::thread::hardware_concurrency(), 1u, kMaxThreads);
}
