// SPDX-License-Identifier: Apache-2.0
// Writes the built-in scenes as glTF files into the folder it is given:
//
//   generate-scenes FOLDER
//
// The files under scenes/ are this program's output, and a test checks that
// they still are.
#include <cstdio>
#include <string>

#include "scenes/brilliant_scene.h"
#include "scenes/dispersion_test_scene.h"
#include "scenes/gltf_writer.h"
#include "scenes/prism_scene.h"
#include "scenes/sphere_scene.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: generate-scenes FOLDER\n");
        return 2;
    }
    for (const SceneDescription& scene :
         {prism_scene_description(), brilliant_scene_description(), sphere_scene_description(),
          dispersion_test_scene_description()}) {
        std::string error;
        if (!write_gltf_files(scene, argv[1], &error)) {
            std::fprintf(stderr, "generate-scenes: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
