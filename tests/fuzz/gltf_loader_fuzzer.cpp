// SPDX-License-Identifier: Apache-2.0
// irisfan-gltf-fuzzer: each input is loaded by the glTF loader as the bytes
// of a scene file in a folder of the fuzzer's own, beside the built-in
// scenes' buffers. A scene it accepts must hold only what the host can trace
// (finite corners, unit normals, materials that exist, a light, an upright
// camera); a refusal must name the file and leave the scene empty. Anything
// else aborts, and so does any sanitizer report.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "caustics/gltf_loader.h"

namespace {

std::string scene_path;

void require(bool ok, const char* what) {
    if (ok)
        return;
    std::fprintf(stderr, "gltf fuzzer: %s\n", what);
    std::abort();
}

bool finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool unit(Vec3 v) {
    return finite(v) && std::fabs(length(v) - 1.0) < 1e-9;
}

void check_scene(const Scene& scene) {
    for (const Triangle& t : scene.triangles) {
        require(t.material < scene.materials.size(), "a triangle's material does not exist");
        for (int k = 0; k < 3; ++k) {
            require(finite(t.p[k]), "a corner is not finite");
            require(unit(t.n[k]), "a normal is not unit");
        }
    }
    for (const Material& m : scene.materials)
        require(std::isfinite(m.ior) && m.ior >= 1.0 && std::isfinite(m.dispersion) &&
                    m.dispersion >= 0.0,
                "a material's index or dispersion is out of range");
    require(!scene.lights.empty(), "no light");
    for (const Light& l : scene.lights)
        require(finite(l.position) && unit(l.direction) && std::isfinite(l.intensity) &&
                    l.intensity >= 0.0 && l.cone.inner <= l.cone.outer && l.cone.outer > 0.0 &&
                    l.cone.outer <= 1.5707963267948966,
                "a light is out of range");
    auto check_camera = [](const Camera& c) {
        require(finite(c.position) && unit(c.forward) && unit(c.up) &&
                    std::fabs(dot(c.forward, c.up)) < 1e-9 &&
                    (c.orthographic ? c.xmag != 0.0 && std::isfinite(c.xmag) && c.ymag != 0.0 &&
                                          std::isfinite(c.ymag)
                                    : c.yfov > 0.0 && c.yfov < 3.15),
                "the camera is out of range");
    };
    check_camera(scene.camera);
    for (const Camera& c : scene.cameras)
        check_camera(c);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The built-in scenes' buffers beside the input, so that a seed made from
    // a scene loads whole.
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("irisfan-gltf-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    for (const auto& entry : std::filesystem::directory_iterator(IRISFAN_SCENES_DIR))
        if (entry.path().extension() == ".bin")
            std::filesystem::copy_file(entry.path(), folder / entry.path().filename(),
                                       std::filesystem::copy_options::overwrite_existing);
    scene_path = (folder / "input.gltf").string();
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(std::filesystem::path(scene_path).parent_path(), ignored);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Scene scene;
    std::string error;
    if (load_gltf_scene_from_bytes(std::string(reinterpret_cast<const char*>(data), size),
                                   scene_path, &scene, &error)) {
        check_scene(scene);
    } else {
        require(error.rfind(scene_path + ": ", 0) == 0 && error.size() > scene_path.size() + 2,
                "a refusal does not name the file and the fault");
        require(scene.triangles.empty() && scene.materials.empty() && scene.lights.empty(),
                "a refused scene is not empty");
    }
    return 0;
}
