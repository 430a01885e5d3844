// The picture of a run, as 8-bit sRGB: the fan tone-mapped, the spectrum that
// landed on the screen beside it, and the outlines of the prism and the screen.
#pragma once

#include <vector>

#include "prism/run_scene.h"

struct Picture {
    int width;
    int height;
    std::vector<unsigned char> rgb;  // row by row, three bytes a pixel
};

Picture compose_picture(const RunResult& run, const SceneGeometry& scene);

// The picture as the bytes of a PNG file.
std::vector<unsigned char> encode_png(const Picture& picture);
