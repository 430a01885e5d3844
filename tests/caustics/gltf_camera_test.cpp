// SPDX-License-Identifier: Apache-2.0
// The file's cameras: every one a node places, named; orthographic ones with
// parallel rays; one chosen by index or name.
#include <gtest/gtest.h>

#include <cmath>

#include "caustics/camera_choice.h"
#include "caustics/camera_rays.h"
#include "tests/caustics/gltf_fixture.h"

using nlohmann::json;

namespace {

// A triangle, and three cameras placed by nodes in the order 2, 0, 1:
// 0 "Front" perspective 4:3, 1 unnamed orthographic, 2 "Top" perspective.
GltfFixture three_cameras() {
    GltfFixture f;
    f.add_node({{"mesh", f.add_mesh(f.add_vec3_accessor({0, 0, 0, 1, 0, 0, 0, 1, 0}))}});
    f.doc["cameras"] = {
        {{"name", "Front"},
         {"type", "perspective"},
         {"perspective", {{"yfov", 0.6}, {"aspectRatio", 4.0 / 3.0}, {"znear", 0.1}}}},
        {{"type", "orthographic"},
         {"orthographic", {{"xmag", 2}, {"ymag", 1}, {"znear", 0.1}, {"zfar", 10}}}},
        {{"name", "Top"},
         {"type", "perspective"},
         {"perspective", {{"yfov", 0.9}, {"znear", 0.1}}}}};
    f.add_node({{"camera", 2}, {"translation", {0, 9, 0}}});
    f.add_node({{"camera", 0}, {"translation", {0, 0, 5}}});
    f.add_node({{"camera", 1}, {"translation", {1, 2, 7}}});
    return f;
}

}  // namespace

TEST(GltfCamera, ReadsEveryPlacedCameraByItsIndex) {
    Scene scene = load_fixture(three_cameras());
    ASSERT_EQ(scene.cameras.size(), 3u);
    EXPECT_EQ(scene.cameras[0].name, "Front");
    EXPECT_EQ(scene.cameras[1].name, "camera 1");
    EXPECT_EQ(scene.cameras[2].name, "Top");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(scene.cameras[i].index, i);
    EXPECT_EQ(scene.camera.name, "Front");  // the first, not the first placed
    EXPECT_EQ(scene.camera.aspect_ratio, 4.0 / 3.0);
    EXPECT_TRUE(scene.cameras[1].orthographic);
    EXPECT_EQ(scene.cameras[1].xmag, 2.0);
    EXPECT_EQ(scene.cameras[1].ymag, 1.0);
}

// A file whose only camera is orthographic is seen by it, not by a default.
TEST(GltfCamera, SeesByAnOrthographicCamera) {
    GltfFixture f = three_cameras();
    f.doc["nodes"].erase(1);
    f.doc["nodes"].erase(1);
    f.doc["scenes"][0]["nodes"] = {0, 1};
    Scene scene = load_fixture(f);
    EXPECT_FALSE(scene.default_camera);
    ASSERT_TRUE(scene.camera.orthographic);
    // From -xmag to xmag across and -ymag to ymag up, every ray along the
    // camera's -Z: the top-left corner of the view and its centre.
    CameraFrame frame = camera_frame(scene.camera, 40, 20);
    Ray corner = camera_ray(frame, 0.0, 0.0), centre = camera_ray(frame, 0.5, 0.5);
    EXPECT_EQ(corner.origin.x, 1.0 - 2.0);
    EXPECT_EQ(corner.origin.y, 2.0 + 1.0);
    EXPECT_EQ(corner.origin.z, 7.0);
    EXPECT_EQ(centre.origin.x, 1.0);
    EXPECT_EQ(centre.origin.y, 2.0);
    for (const Ray& ray : {corner, centre}) {
        EXPECT_EQ(ray.direction.x, 0.0);
        EXPECT_EQ(ray.direction.y, 0.0);
        EXPECT_EQ(ray.direction.z, -1.0);
    }
    EXPECT_TRUE(scene.notes.empty());
}

// glTF 2.0 forbids a magnification of 0, refused with the value; a negative
// one mirrors the view, as the camera's projection does, and is noted.
TEST(GltfCamera, RefusesAZeroMagnificationAndMirrorsANegativeOne) {
    GltfFixture f = three_cameras();
    f.doc["nodes"].erase(1);
    f.doc["nodes"].erase(1);
    f.doc["scenes"][0]["nodes"] = {0, 1};
    const struct {
        double xmag, ymag;
        double corner_x, corner_y;  // the top-left corner ray's origin
        const char* note;           // empty: none
    } cases[] = {
        {2, 1, 1.0 - 2.0, 2.0 + 1.0, ""},
        {-2, 1, 1.0 + 2.0, 2.0 + 1.0,
         "camera 1 has a negative xmag, which glTF 2.0 advises against: its view is mirrored "
         "left to right, as its projection has it"},
        {2, -1, 1.0 - 2.0, 2.0 - 1.0,
         "camera 1 has a negative ymag, which glTF 2.0 advises against: its view is mirrored "
         "top to bottom, as its projection has it"},
        {-2, -1, 1.0 + 2.0, 2.0 - 1.0,
         "camera 1 has a negative xmag and ymag, which glTF 2.0 advises against: its view is "
         "mirrored left to right and top to bottom, as its projection has it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.xmag) + " " + std::to_string(c.ymag));
        f.doc["cameras"][1]["orthographic"]["xmag"] = c.xmag;
        f.doc["cameras"][1]["orthographic"]["ymag"] = c.ymag;
        Scene scene = load_fixture(f);
        // The picture keeps the camera's shape, 2:1, mirrored or not.
        CameraFrame frame = camera_frame(scene.camera, 40, 20);
        const Ray corner = camera_ray(frame, 0.0, 0.0);
        EXPECT_EQ(corner.origin.x, c.corner_x);
        EXPECT_EQ(corner.origin.y, c.corner_y);
        EXPECT_EQ(pixel_breadth(frame, 20, corner.origin), 0.1);
        EXPECT_EQ(scene.notes, std::string(c.note).empty() ? std::vector<std::string>{}
                                                           : std::vector<std::string>{c.note});
    }
    for (const char* key : {"xmag", "ymag"}) {
        GltfFixture zero = f;
        zero.doc["cameras"][1]["orthographic"][key] = 0;
        EXPECT_NE(
            refusal(zero).find(std::string("camera 1 has ") + key + " 0, which glTF 2.0 forbids"),
            std::string::npos)
            << key;
    }
}

// A perspective camera's refused numbers are quoted too.
TEST(GltfCamera, RefusesAPerspectiveCameraOutOfRangeQuotingTheValue) {
    const struct {
        const char* key;
        double value;
        const char* message;
    } cases[] = {
        {"yfov", 4, "camera 0 has yfov 4, not a number between 0 and pi"},
        {"yfov", -0.5, "camera 0 has yfov -0.5, not a number between 0 and pi"},
        {"aspectRatio", -1.5, "camera 0 has aspectRatio -1.5, not a positive number"},
    };
    for (const auto& c : cases) {
        GltfFixture f = three_cameras();
        f.doc["cameras"][0]["perspective"][c.key] = c.value;
        const std::string message = refusal(f);
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
}

// A perspective camera's rays span its yfov in height and the picture's
// shape in width, whatever its own aspect ratio.
TEST(GltfCamera, KeepsTheVerticalFieldOfViewInAPictureOfAnotherShape) {
    Scene scene = load_fixture(three_cameras());
    for (int width : {40, 80}) {
        CameraFrame frame = camera_frame(scene.camera, width, 30);
        Ray top = camera_ray(frame, 0.5, 0.0), side = camera_ray(frame, 1.0, 0.5);
        EXPECT_NEAR(std::atan2(top.direction.y, -top.direction.z), 0.3, 1e-12) << width;
        EXPECT_NEAR(std::atan2(side.direction.x, -side.direction.z),
                    std::atan(std::tan(0.3) * width / 30.0), 1e-12)
            << width;
    }
}

TEST(GltfCamera, ChoosesACameraByIndexOrName) {
    Scene scene = load_fixture(three_cameras());
    std::string error;
    ASSERT_TRUE(choose_camera(&scene, "2", &error)) << error;
    EXPECT_EQ(scene.camera.name, "Top");
    EXPECT_EQ(scene.camera.position.y, 9.0);
    ASSERT_TRUE(choose_camera(&scene, "camera 1", &error)) << error;
    EXPECT_TRUE(scene.camera.orthographic);
    ASSERT_TRUE(choose_camera(&scene, "Front", &error)) << error;
    EXPECT_EQ(scene.camera.index, 0);

    EXPECT_FALSE(choose_camera(&scene, "3", &error));
    EXPECT_EQ(
        error,
        "has no camera of that index; its cameras are 0 \"Front\", 1 \"camera 1\", 2 \"Top\"");
    EXPECT_FALSE(choose_camera(&scene, "Back", &error));
    EXPECT_EQ(error.rfind("has no camera of that name; its cameras are 0 \"Front\"", 0), 0u);
    EXPECT_FALSE(choose_camera(&scene, "99999999999999999999", &error));
    EXPECT_EQ(scene.camera.index, 0);  // a refused choice changes nothing

    Scene none;
    EXPECT_FALSE(choose_camera(&none, "0", &error));
    EXPECT_EQ(error, "has no camera to choose from");
}
