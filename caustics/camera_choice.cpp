// SPDX-License-Identifier: Apache-2.0
#include "caustics/camera_choice.h"

#include <algorithm>

namespace {

bool all_digits(const std::string& text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

// A choice made only of digits is looked up as an index and nothing else, so a camera named "2"
// can't be picked by that name.
bool choose_camera(Scene* scene, const std::string& choice, std::string* error) {
    // All digits is an index (nine at most: more name no camera a file can hold).
    const bool by_index = all_digits(choice);
    // Nine digits fit even a 32-bit long, so std::stol can't throw here; leading zeros are
    // dropped, "007" giving 7. A name or a longer number leaves -1.
    const long index = by_index && choice.size() <= 9 ? std::stol(choice) : -1;
    // The first match wins, so of two cameras sharing a name the earlier in the list is taken.
    for (const Camera& camera : scene->cameras) {
        if (by_index ? camera.index == index : camera.name == choice) {
            scene->camera = camera;
            return true;
        }
    }
    if (scene->cameras.empty()) {
        *error = "has no camera to choose from";
        return false;
    }
    // Builds a list such as: 0 "front", 1 "side".
    std::string cameras;
    for (const Camera& camera : scene->cameras) {
        cameras += (cameras.empty() ? "" : ", ") + std::to_string(camera.index) + " \"" +
                   camera.name + "\"";
    }
    *error = "has no camera of that " + std::string(by_index ? "index" : "name") +
             "; its cameras are " + cameras;
    return false;
}
