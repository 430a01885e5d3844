// SPDX-License-Identifier: Apache-2.0
// The glTF loader on small files the tests make: placement by the node
// hierarchy, the three file forms, materials, lights, the camera, the
// defaults that frame a scene, and every refusal.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "caustics/gltf_loader.h"
#include "tests/caustics/gltf_fixture.h"

using nlohmann::json;

namespace {

// Loads small generated glTF files and checks the resulting Scene, or the message of a refusal,
// against values worked out by hand. Much of it is tables of cases, each run in a loop by the test
// below it: a case builds or alters a GltfFixture, which load_fixture or refusal writes to a new
// folder and passes to the loader. one_triangle is the common starting point, and the refusal
// cases reach into its accessor 0, mesh 0 and node 0 by number. Tests that need particular bytes
// or a particular folder write the files themselves and call load_gltf_scene directly.
const double half_sqrt2 = std::sqrt(0.5);

// So tight an absolute tolerance works because the test positions are small numbers that a float
// holds exactly, and the transforms are written to the JSON as doubles.
void expect_near(Vec3 actual, Vec3 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-12) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-12) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-12) << what;
}

// One triangle, (0,0,0), (1,0,0), (0,1,0): its face faces +Z.
const std::vector<float> unit_triangle = {0, 0, 0, 1, 0, 0, 0, 1, 0};

// The caller's node properties are kept and the mesh is added to them. The result has one view of
// 36 bytes (9 floats), accessor 0, mesh 0, and node 0 in the default scene.
GltfFixture one_triangle(json node = json::object()) {
    GltfFixture f;
    node["mesh"] = f.add_mesh(f.add_vec3_accessor(unit_triangle));
    f.add_node(node);
    return f;
}

// ---- Placement ----

struct PlacementCase {
    const char* name;
    // A function, so that each document is built when the test runs and not while the table is
    // being initialized.
    std::function<GltfFixture()> make;
    Vec3 p[3];
    Vec3 n;  // every corner's normal
};

// Expected values worked by hand from the transforms.
const PlacementCase placement_cases[] = {
    // S (2,3,4) takes the corners to (0,0,0) (2,0,0) (0,3,0); R, 90 degrees
    // about +Z, (x,y) to (-y,x); T adds (1,2,3). The face stays on +Z.
    {"translation, rotation and scale, in that order",
     [] {
         // The rotation is in the order x, y, z, w, with sine and cosine of the half angle, 45
         // degrees. Corner (1,0,0) goes to (2,0,0), (0,2,0), then (1,4,3); a different order of
         // the three steps would put it elsewhere.
         return one_triangle({{"translation", {1, 2, 3}},
                              {"rotation", {0, 0, half_sqrt2, half_sqrt2}},
                              {"scale", {2, 3, 4}}});
     },
     {{1, 2, 3}, {1, 4, 3}, {-2, 2, 3}},
     {0, 0, 1}},
    // The parent's matrix (90 degrees about +Y: (x,y,z) to (z,y,-x), then
    // +10 in x) applied after the child's translation of +1 in x.
    {"a child placed by its parent's matrix",
     [] {
         GltfFixture f;
         // glTF lists a matrix by columns: the first four numbers are where the x axis goes,
         // (0,0,-1), and the last four hold the translation. Corner (1,0,0) is moved to (2,0,0) by
         // the child, turned to (0,0,-2), and ends at (10,0,-2).
         int parent = f.add_node({{"matrix", {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 10, 0, 0, 1}}});
         f.add_node(
             {{"translation", {1, 0, 0}}, {"mesh", f.add_mesh(f.add_vec3_accessor(unit_triangle))}},
             parent);
         return f;
     },
     {{10, 0, -1}, {10, 0, -2}, {10, 1, -1}},
     {1, 0, 0}},
    // The plane x + y = 1 with its normal given; scaled by 2 in x it becomes
    // x/2 + y = 1, whose normal is (1, 2, 0)/sqrt 5 (the scale itself would
    // give (2, 1, 0)/sqrt 5): normals go by the inverse transpose.
    {"a given normal under a non-uniform scale",
     [] {
         GltfFixture f;
         // Rounding to float does no harm here: both components are rounded alike, and normalizing
         // removes a common factor.
         float s = static_cast<float>(half_sqrt2);
         int mesh = f.add_mesh(f.add_vec3_accessor({1, 0, 0, 0, 1, 0, 0, 1, 1}),
                               f.add_vec3_accessor({s, s, 0, s, s, 0, s, s, 0}));
         f.add_node({{"scale", {2, 1, 1}}, {"mesh", mesh}});
         return f;
     },
     {{2, 0, 0}, {0, 1, 0}, {0, 1, 1}},
     {1 / std::sqrt(5.0), 2 / std::sqrt(5.0), 0}},
    // A mirror in x turns the winding over, and the face's normal stays +Z
    // (the cross product of the mirrored edges would say -Z).
    {"a face normal under a mirror",
     [] {
         return one_triangle({{"scale", {-1, 1, 1}}});
     },
     {{0, 0, 0}, {-1, 0, 0}, {0, 1, 0}},
     {0, 0, 1}},
    // Positions and normals interleaved in one view, 24 bytes a vertex, as
    // exporters often write them: read packed, the second corner would be the
    // first normal.
    {"positions and normals interleaved by a byte stride",
     [] {
         GltfFixture f;
         // Each row of 6 floats is a position and its normal. The normal (0.5, 0, 0.5) is neither
         // of unit length nor the face's own +Z, so the expected result shows that it was read and
         // normalized.
         const std::vector<float> vertices = {0,    0, 0,    0.5f, 0, 0.5f, 1,    0, 0,
                                              0.5f, 0, 0.5f, 0,    1, 0,    0.5f, 0, 0.5f};
         const int view = f.add_view(vertices.data(), vertices.size() * sizeof(float));
         // add_view writes no stride, so it is set on the finished view.
         f.doc["bufferViews"][view]["byteStride"] = 24;
         // Both accessors share the view and differ in where they start. Vertex 1 has its position
         // at byte 24 and its normal at 36; the last normal takes bytes 60 to 71, ending exactly
         // with the view's 72 bytes.
         for (const int offset : {0, 12}) {
             f.doc["accessors"].push_back({{"bufferView", view},
                                           {"byteOffset", offset},
                                           {"componentType", 5126},
                                           {"count", 3},
                                           {"type", "VEC3"}});
         }
         // The two accessors were just appended, positions first, so the second to last is the
         // positions and the next one the normals.
         const int positions = static_cast<int>(f.doc["accessors"].size()) - 2;
         f.add_node({{"mesh", f.add_mesh(positions, positions + 1)}});
         return f;
     },
     {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
     {half_sqrt2, 0, half_sqrt2}},
};

TEST(GltfLoader, PlacesTrianglesByTheNodeHierarchy) {
    for (const PlacementCase& c : placement_cases) {
        Scene scene = load_fixture(c.make());
        // An assertion, because the lines below index triangle 0; a failure here ends the test and
        // skips the cases after it.
        ASSERT_EQ(scene.triangles.size(), 1u) << c.name;
        for (int k = 0; k < 3; ++k) {
            expect_near(scene.triangles[0].p[k], c.p[k], c.name);
            expect_near(scene.triangles[0].n[k], c.n, c.name);
        }
    }
}

TEST(GltfLoader, ReadsAllThreeFormsAlike) {
    GltfFixture f = one_triangle({{"translation", {0, 0, 5}}});
    std::vector<std::vector<double>> forms;
    for (GltfForm form : {GltfForm::external_buffer, GltfForm::data_uri, GltfForm::binary}) {
        Scene scene = load_fixture(f, form);
        ASSERT_EQ(scene.triangles.size(), 1u);
        const Triangle& t = scene.triangles[0];
        // A few numbers stand for the triangle: the first corner, which shows the translation, one
        // coordinate of each other corner, and the normal's z.
        forms.push_back({t.p[0].x, t.p[0].y, t.p[0].z, t.p[1].x, t.p[2].y, t.n[0].z});
    }
    // One form is held to known values and the other two to that form, so a mistake shared by all
    // three would still show. Exact comparison is right, since these are small whole numbers.
    EXPECT_EQ(forms[0], (std::vector<double>{0, 0, 5, 1, 1, 1}));
    EXPECT_EQ(forms[1], forms[0]);
    EXPECT_EQ(forms[2], forms[0]);
}

// A unit square as two triangles, indexed by each index type, against the
// same six corners written out.
TEST(GltfLoader, ReadsIndexedAndUnindexedMeshesAlike) {
    GltfFixture plain;
    // Corners 0, 1, 2 and 0, 2, 3 of the square, in the order that the index list below names
    // them, so triangles can be compared one to one.
    plain.add_node({{"mesh", plain.add_mesh(plain.add_vec3_accessor(
                                 {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 1, 0}))}});
    Scene expected = load_fixture(plain);
    ASSERT_EQ(expected.triangles.size(), 2u);
    // Indices of 1, 2 and 4 bytes, in the widths add_index_accessor gives these types.
    for (int type : {5121, 5123, 5125}) {
        GltfFixture f;
        int positions = f.add_vec3_accessor({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0});
        f.add_node(
            {{"mesh", f.add_mesh(positions, -1, f.add_index_accessor({0, 1, 2, 0, 2, 3}, type))}});
        Scene scene = load_fixture(f);
        ASSERT_EQ(scene.triangles.size(), 2u) << type;
        for (int t = 0; t < 2; ++t)
            for (int k = 0; k < 3; ++k) {
                expect_near(scene.triangles[t].p[k], expected.triangles[t].p[k], "index type");
                // Both triangles run counterclockwise seen from +Z, and without given normals each
                // corner takes the face's.
                expect_near(scene.triangles[t].n[k], {0, 0, 1}, "index type");
            }
    }
}

// A triangle of no area has no normal and is never hit: it is left out.
TEST(GltfLoader, LeavesOutTrianglesOfNoArea) {
    GltfFixture f;
    // The second triangle's corners (0,0,0), (1,1,1) and (2,2,2) differ but lie on one line, so
    // looking for repeated corners would not be enough to find it.
    f.add_node({{"mesh", f.add_mesh(f.add_vec3_accessor(
                             {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 1, 2, 2, 2}))}});
    EXPECT_EQ(load_fixture(f).triangles.size(), 1u);
}

// ---- Materials ----

struct MaterialCase {
    const char* name;
    json material;
    bool glass;
    // Expected for receivers too: a material that does not give them has index 1.5 and dispersion
    // 0.
    double ior, dispersion;
    Rgb base_colour;
};

// Glass is told by a transmission factor above 0: 0.01 is already glass, while the extension being
// present with 0 is not. The index and the dispersion do not enter into it.
const MaterialCase material_cases[] = {
    {"no extension: a white receiver", json::object(), false, 1.5, 0, {1, 1, 1}},
    {"a base colour",
     {{"pbrMetallicRoughness", {{"baseColorFactor", {0.25, 0.5, 0.75, 1}}}}},
     false,
     1.5,
     0,
     {0.25, 0.5, 0.75}},
    {"transmission 0 is not glass",
     {{"extensions", {{"KHR_materials_transmission", {{"transmissionFactor", 0}}}}}},
     false,
     1.5,
     0,
     {1, 1, 1}},
    {"transmission without an index: 1.5",
     {{"extensions", {{"KHR_materials_transmission", {{"transmissionFactor", 0.01}}}}}},
     true,
     1.5,
     0,
     {1, 1, 1}},
    {"diamond: its index and dispersion",
     {{"extensions",
       {{"KHR_materials_transmission", {{"transmissionFactor", 1}}},
        {"KHR_materials_ior", {{"ior", 2.417}}},
        {"KHR_materials_dispersion", {{"dispersion", 20 / 55.3}}}}}},
     true,
     2.417,
     20 / 55.3,
     {1, 1, 1}},
};

TEST(GltfLoader, TellsGlassFromReceivers) {
    for (const MaterialCase& c : material_cases) {
        GltfFixture f;
        f.doc["materials"] = json::array({c.material});
        // The last argument makes the primitive use material 0, the one just set.
        f.add_node({{"mesh", f.add_mesh(f.add_vec3_accessor(unit_triangle), -1, -1, 0)}});
        Scene scene = load_fixture(f);
        ASSERT_EQ(scene.materials.size(), 1u) << c.name;
        const Material& m = scene.materials[0];
        // None of these materials has a name in the file, so the loader makes one from its index.
        EXPECT_EQ(m.name, "material 0");
        EXPECT_EQ(m.glass, c.glass) << c.name;
        // Exact comparison, though the numbers pass through text: the JSON writer prints enough
        // digits to read the same double back, and 20 / 55.3 is the same expression on both sides.
        EXPECT_EQ(m.ior, c.ior) << c.name;
        EXPECT_EQ(m.dispersion, c.dispersion) << c.name;
        EXPECT_EQ(m.base_colour.r, c.base_colour.r) << c.name;
        EXPECT_EQ(m.base_colour.g, c.base_colour.g) << c.name;
        EXPECT_EQ(m.base_colour.b, c.base_colour.b) << c.name;
        EXPECT_EQ(scene.triangles[0].material, 0u);
    }
}

// Coloured glass: its base colour, and KHR_materials_volume's attenuation
// as Beer-Lambert's coefficient -ln(c) / d, when the volume has a thickness;
// the roughness and the transmission kept, for the summary to say that
// neither is honoured.
TEST(GltfLoader, ReadsColouredGlass) {
    const json glass = {{"KHR_materials_transmission", {{"transmissionFactor", 0.5}}}};
    // Takes a copy of the shared glass extensions and adds the volume, so the cases do not affect
    // one another. 0.25 and 0.5 are exact in binary and can be compared with EXPECT_EQ later.
    const auto with_volume = [&](json volume) {
        json extensions = glass;
        extensions["KHR_materials_volume"] = volume;
        return json{{"pbrMetallicRoughness", {{"roughnessFactor", 0.25}}},
                    {"extensions", extensions}};
    };
    // For the ruby, red 0.9 gives about 2.1 and green 0.1 about 46. Blue 0 would give an infinite
    // coefficient, and DBL_MAX is expected in its place, so the value stays finite. The other two
    // cases lack either the distance or the thickness, and each alone is enough to turn
    // attenuation off.
    struct Case {
        const char* name;
        json material;
        Rgb attenuation;
    } cases[] = {
        {"a ruby",
         with_volume({{"thicknessFactor", 0.1},
                      {"attenuationColor", {0.9, 0.1, 0.0}},
                      {"attenuationDistance", 0.05}}),
         {-std::log(0.9) / 0.05, -std::log(0.1) / 0.05, DBL_MAX}},
        {"no distance: no attenuation",
         with_volume({{"thicknessFactor", 0.1}, {"attenuationColor", {0.9, 0.1, 0.5}}}),
         {0, 0, 0}},
        {"a thin wall: no attenuation",
         with_volume({{"attenuationColor", {0.9, 0.1, 0.5}}, {"attenuationDistance", 0.05}}),
         {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GltfFixture f;
        f.doc["materials"] = json::array({c.material});
        f.add_node({{"mesh", f.add_mesh(f.add_vec3_accessor(unit_triangle), -1, -1, 0)}});
        // Copied, because the Scene is a temporary that is gone after this statement. If the load
        // failed, at() throws where operator[] would read past the end of an empty vector.
        const Material m = load_fixture(f).materials.at(0);
        EXPECT_TRUE(m.glass);
        EXPECT_EQ(m.roughness, 0.25);
        EXPECT_EQ(m.transmission, 0.5);
        // The logarithm and division may round differently in the loader, so these allow the last
        // few bits to differ.
        EXPECT_DOUBLE_EQ(m.attenuation.r, c.attenuation.r);
        EXPECT_DOUBLE_EQ(m.attenuation.g, c.attenuation.g);
        EXPECT_DOUBLE_EQ(m.attenuation.b, c.attenuation.b);
    }
}

// A primitive without a material gets glTF's default: a white receiver,
// after the file's own materials.
TEST(GltfLoader, GivesAPrimitiveWithoutMaterialTheDefault) {
    GltfFixture f = one_triangle();
    // The name alone does not make it glass; it is there to show that the file's material stays at
    // index 0 and the default is put after it.
    f.doc["materials"] = json::array({{{"name", "glass"}}});
    Scene scene = load_fixture(f);
    ASSERT_EQ(scene.materials.size(), 2u);
    EXPECT_EQ(scene.materials[0].name, "glass");
    // Index 1 is the added default: the primitive must not fall back on the file's material 0.
    EXPECT_EQ(scene.triangles[0].material, 1u);
    EXPECT_FALSE(scene.materials[1].glass);
    EXPECT_EQ(scene.materials[1].base_colour.r, 1.0);
}

// ---- Lights and camera ----

TEST(GltfLoader, PlacesLightsByTheirNodes) {
    GltfFixture f = one_triangle();
    // The light nodes below are added in the order of this list, so scene.lights can be compared
    // with it entry by entry.
    f.doc["extensions"]["KHR_lights_punctual"]["lights"] = {
        {{"type", "spot"},
         {"color", {1, 0.5, 0.25}},
         {"intensity", 40},
         {"range", 9},
         {"spot", {{"innerConeAngle", 0.1}, {"outerConeAngle", 0.2}}}},
        {{"type", "point"}, {"intensity", 7}},
        {{"type", "directional"}, {"intensity", 3}}};
    // Gives a node that holds just the light's index; the place and direction come from the
    // transform added to it.
    auto light_node = [](int light) {
        return json{{"extensions", {{"KHR_lights_punctual", {{"light", light}}}}}};
    };
    // The spot 2 m up, turned -90 degrees about X: its -Z now points down.
    json spot = light_node(0);
    spot["translation"] = {0, 2, 0};
    // Minus the sine of 45 degrees in x and its cosine in w. This takes +Z to +Y and so -Z, the
    // way a glTF light shines, to -Y.
    spot["rotation"] = {-half_sqrt2, 0, 0, half_sqrt2};
    f.add_node(spot);
    // The point light at (1, 0, 0) of a parent that stands at (0, 0, 4).
    int parent = f.add_node({{"translation", {0, 0, 4}}});
    json point = light_node(1);
    point["translation"] = {1, 0, 0};
    f.add_node(point, parent);
    // With no transform at all, the directional light must keep the default direction, -Z.
    f.add_node(light_node(2));

    Scene scene = load_fixture(f);
    EXPECT_FALSE(scene.default_light);
    ASSERT_EQ(scene.lights.size(), 3u);
    const Light& s = scene.lights[0];
    EXPECT_EQ(s.kind, LightKind::spot);
    expect_near(s.position, {0, 2, 0}, "spot position");
    expect_near(s.direction, {0, -1, 0}, "spot direction");
    EXPECT_EQ(s.colour.g, 0.5);
    EXPECT_EQ(s.intensity, 40.0);
    EXPECT_EQ(s.range, 9.0);
    EXPECT_EQ(s.cone.inner, 0.1);
    EXPECT_EQ(s.cone.outer, 0.2);
    EXPECT_EQ(scene.lights[1].kind, LightKind::point);
    expect_near(scene.lights[1].position, {1, 0, 4}, "point position");
    EXPECT_EQ(scene.lights[1].intensity, 7.0);
    // The file gives this light no range, and 0 is how the scene says so.
    EXPECT_EQ(scene.lights[1].range, 0.0);
    EXPECT_EQ(scene.lights[2].kind, LightKind::directional);
    expect_near(scene.lights[2].direction, {0, 0, -1}, "directional direction");
}

// The file's first perspective camera is the lowest-numbered one a node
// places, whatever the nodes' order; an orthographic one is passed over.
TEST(GltfLoader, TakesTheFirstPerspectiveCamera) {
    GltfFixture f = one_triangle();
    // Camera 0 is orthographic, and 1 and 2 are perspective with different yfov, by which the test
    // tells them apart.
    f.doc["cameras"] = {
        {{"type", "orthographic"},
         {"orthographic", {{"xmag", 1}, {"ymag", 1}, {"znear", 0.1}, {"zfar", 10}}}},
        {{"type", "perspective"},
         {"perspective", {{"yfov", 0.5}, {"aspectRatio", 1.5}, {"znear", 0.1}}}},
        {{"type", "perspective"}, {"perspective", {{"yfov", 0.7}, {"znear", 0.1}}}}};
    // Camera 2 is placed before camera 1, so taking the first one met among the nodes would give a
    // yfov of 0.7 and fail.
    f.add_node({{"camera", 2}});
    // Turned 90 degrees about +Y: looks down -X; up stays +Y.
    f.add_node(
        {{"camera", 1}, {"translation", {5, 1, 0}}, {"rotation", {0, half_sqrt2, 0, half_sqrt2}}});
    // The orthographic camera has the lowest number and is placed as well, so it must be passed
    // over for its type.
    f.add_node({{"camera", 0}});
    Scene scene = load_fixture(f);
    EXPECT_FALSE(scene.default_camera);
    EXPECT_EQ(scene.camera.yfov, 0.5);
    EXPECT_EQ(scene.camera.aspect_ratio, 1.5);
    expect_near(scene.camera.position, {5, 1, 0}, "camera position");
    expect_near(scene.camera.forward, {-1, 0, 0}, "camera forward");
    expect_near(scene.camera.up, {0, 1, 0}, "camera up");
}

// Without a light or a camera, the defaults frame the scene: every corner of
// its bounds inside the camera's vertical field of view and the spot's cone.
TEST(GltfLoader, FramesAFileWithoutLightOrCamera) {
    GltfFixture f;
    // The bounds run from -3 to 4 in x, 0 to 2 in y and -1 to 6 in z.
    f.add_node({{"mesh", f.add_mesh(f.add_vec3_accessor({-3, 0, -1, 4, 0, -1, 4, 2, 6}))}});
    Scene scene = load_fixture(f);
    EXPECT_TRUE(scene.default_camera);
    EXPECT_TRUE(scene.default_light);
    ASSERT_EQ(scene.lights.size(), 1u);
    const Light& light = scene.lights[0];
    EXPECT_EQ(light.kind, LightKind::spot);
    EXPECT_GT(light.intensity, 0.0);
    EXPECT_NEAR(dot(scene.camera.forward, scene.camera.up), 0.0, 1e-12);
    // These are the eight corners of the box. Most are not corners of the triangle, so framing the
    // triangle alone would not pass.
    for (double x : {-3, 4})
        for (double y : {0, 2})
            for (double z : {-1, 6}) {
                Vec3 to_corner = normalize(Vec3{x, y, z} - scene.camera.position);
                // The angle from the viewing axis is compared with half the field of view. That is
                // a round cone, so it asks as much sideways as up and down.
                EXPECT_LT(std::acos(dot(to_corner, scene.camera.forward)), scene.camera.yfov / 2);
                Vec3 from_light = normalize(Vec3{x, y, z} - light.position);
                EXPECT_LT(std::acos(dot(from_light, light.direction)), light.cone.outer);
            }
}

// ---- Refusals ----

struct RefusalCase {
    const char* name;
    // Edits the one_triangle fixture before it is written, ideally with a single fault, so that no
    // other check can be the one that refuses the file.
    std::function<void(GltfFixture*)> change;
    // Part of the message and not the whole, since the message starts with a path that differs
    // from run to run.
    const char* expected;
    GltfForm form;
};

void set_mode(GltfFixture* f, int mode) {
    f->doc["meshes"][0]["primitives"][0]["mode"] = mode;
}

// The file's one light, placed by node 0.
void set_light(GltfFixture* f, const json& light) {
    f->doc["extensions"]["KHR_lights_punctual"]["lights"] = json::array({light});
    // Indexing creates the node's missing "extensions" objects on the way, so the triangle's node
    // serves as the light's node too.
    f->doc["nodes"][0]["extensions"]["KHR_lights_punctual"]["light"] = 0;
}

// The cases count on what one_triangle builds: 36 bytes of positions, accessor 0 of 3 elements,
// and no materials or indices. A case that sets "buffers" stops write_fixture from filling in its
// own entry, so it has to give the uri and byteLength it wants.
const RefusalCase refusal_cases[] = {
    {"a mode glTF does not define", [](GltfFixture* f) { set_mode(f, 7); },
     "mesh 0 primitive 0 is of mode 7, which glTF 2.0 does not define (0 to 6)",
     GltfForm::external_buffer},
    {"a missing buffer",
     [](GltfFixture* f) {
         f->doc["buffers"] = {{{"uri", "missing.bin"}, {"byteLength", 36}}};
     },
     "missing.bin", GltfForm::external_buffer},
    {"a buffer shorter than its byteLength (external)",
     [](GltfFixture* f) {
         // refusal writes the fixture under the name "scene", so scene.bin exists with its 36
         // bytes and falls 4 short of what is claimed here.
         f->doc["buffers"] = {{{"uri", "scene.bin"}, {"byteLength", 40}}};
     },
     "size mismatch", GltfForm::external_buffer},
    {"a buffer shorter than its byteLength (.glb)",
     [](GltfFixture* f) {
         // No uri, so the buffer is the .glb's own binary chunk, which holds 36 bytes.
         f->doc["buffers"] = {{{"byteLength", 40}}};
     },
     "byteLength", GltfForm::binary},
    {"a buffer view past its buffer's end",
     [](GltfFixture* f) { f->doc["bufferViews"][0]["byteLength"] = 40; },
     "past the end of buffer 0", GltfForm::data_uri},
    {"an accessor past its view's end", [](GltfFixture* f) { f->doc["accessors"][0]["count"] = 4; },
     "runs past the end of its buffer view", GltfForm::external_buffer},
    {"an accessor's offset past its view's end",
     [](GltfFixture* f) { f->doc["accessors"][0]["byteOffset"] = 4; },
     "runs past the end of its buffer view", GltfForm::external_buffer},
    {"an accessor that does not exist",
     [](GltfFixture* f) { f->doc["meshes"][0]["primitives"][0]["attributes"]["POSITION"] = 7; },
     "names accessor 7, which does not exist", GltfForm::external_buffer},
    {"positions of the wrong type",
     [](GltfFixture* f) {
         f->doc["accessors"][0]["type"] = "VEC4";
         // Two VEC4 elements take 32 bytes and fit in the view's 36. With the count left at 3 they
         // would need 48, and the file could be refused for its size and not for the type.
         f->doc["accessors"][0]["count"] = 2;
     },
     "wrong type", GltfForm::external_buffer},
    {"an index out of range",
     [](GltfFixture* f) {
         // Three positions allow indices 0 to 2, so 3 is the first one out of range.
         f->doc["meshes"][0]["primitives"][0]["indices"] = f->add_index_accessor({0, 1, 3}, 5123);
     },
     "has index 3 out of range (3 positions)", GltfForm::external_buffer},
    {"corners that are not whole triangles",
     [](GltfFixture* f) {
         f->doc["meshes"][0]["primitives"][0]["indices"] =
             f->add_index_accessor({0, 1, 2, 0}, 5123);
     },
     "4 corners", GltfForm::external_buffer},
    {"a NaN position",
     [](GltfFixture* f) {
         float nan = std::numeric_limits<float>::quiet_NaN();
         // A vertex takes 12 bytes, so byte 16 is the y of vertex 1, the vertex the message must
         // name.
         std::memcpy(f->bin.data() + 16, &nan, 4);
     },
     "non-finite position (vertex 1)", GltfForm::external_buffer},
    {"an infinite position",
     [](GltfFixture* f) {
         float inf = std::numeric_limits<float>::infinity();
         // Byte 32 starts the last float, the z of vertex 2, so a check that stopped early would
         // miss it.
         std::memcpy(f->bin.data() + 32, &inf, 4);
     },
     "non-finite position (vertex 2)", GltfForm::binary},
    {"a transform that overflows a position",
     [](GltfFixture* f) {
         f->doc["nodes"][0]["scale"] = {1e308, 1e308, 1e308};
         // Sets the two high bytes of the first vertex's y. The float becomes about 3.4e38, which
         // is still finite, and times 1e308 it is beyond what a double can hold. So the positions
         // pass as read and the fault appears once the transform is applied.
         f->bin[7] = 0x7f;
         f->bin[6] = 0x7f;
     },
     "out of range", GltfForm::external_buffer},
    {"a node that is its own child", [](GltfFixture* f) { f->doc["nodes"][0]["children"] = {0}; },
     "not a tree", GltfForm::external_buffer},
    {"a material that does not exist",
     [](GltfFixture* f) { f->doc["meshes"][0]["primitives"][0]["material"] = 2; },
     "names material 2", GltfForm::external_buffer},
    {"an index of refraction below 1",
     [](GltfFixture* f) {
         f->doc["materials"] = {{{"extensions", {{"KHR_materials_ior", {{"ior", 0.5}}}}}}};
     },
     "KHR_materials_ior ior", GltfForm::external_buffer},
    {"an attenuation colour of two numbers",
     [](GltfFixture* f) {
         f->doc["materials"] = {
             {{"extensions", {{"KHR_materials_volume", {{"attenuationColor", {0.5, 0.5}}}}}}}};
     },
     "material 0 has KHR_materials_volume attenuationColor that is not 3 numbers from 0 to 1",
     GltfForm::external_buffer},
    // The value refused is quoted, of any sign; one that is no number is
    // said to be none.
    {"an attenuation distance of 0",
     [](GltfFixture* f) {
         f->doc["materials"] = {
             {{"extensions", {{"KHR_materials_volume", {{"attenuationDistance", 0}}}}}}};
     },
     "material 0 has KHR_materials_volume attenuationDistance 0, not a number above 0",
     GltfForm::external_buffer},
    {"a negative attenuation distance",
     [](GltfFixture* f) {
         f->doc["materials"] = {
             {{"extensions", {{"KHR_materials_volume", {{"attenuationDistance", -0.25}}}}}}};
     },
     "material 0 has KHR_materials_volume attenuationDistance -0.25, not a number above 0",
     GltfForm::external_buffer},
    {"an attenuation distance that is a string",
     [](GltfFixture* f) {
         f->doc["materials"] = {
             {{"extensions", {{"KHR_materials_volume", {{"attenuationDistance", "far"}}}}}}};
     },
     "material 0 has KHR_materials_volume attenuationDistance that is not a number above 0",
     GltfForm::external_buffer},
    {"a spot whose inner cone is wider than its outer",
     [](GltfFixture* f) {
         f->doc["extensions"]["KHR_lights_punctual"]["lights"] = {
             {{"type", "spot"}, {"spot", {{"innerConeAngle", 0.5}, {"outerConeAngle", 0.4}}}}};
         f->doc["nodes"][0]["extensions"]["KHR_lights_punctual"]["light"] = 0;
     },
     "cone angles", GltfForm::external_buffer},
    {"a negative intensity",
     [](GltfFixture* f) {
         set_light(f, {{"type", "point"}, {"intensity", -2}});
     },
     "light 0 has intensity -2, not a finite number of at least 0", GltfForm::external_buffer},
    {"a negative range",
     [](GltfFixture* f) {
         set_light(f, {{"type", "point"}, {"range", -0.5}});
     },
     "light 0 has range -0.5, not a positive number", GltfForm::external_buffer},
    {"a light that does not exist",
     [](GltfFixture* f) { f->doc["nodes"][0]["extensions"]["KHR_lights_punctual"]["light"] = 0; },
     "names a light that does not exist", GltfForm::external_buffer},
    {"a required extension the loader lacks",
     [](GltfFixture* f) { f->doc["extensionsRequired"] = {"KHR_materials_variants"}; },
     "requires the extension KHR_materials_variants", GltfForm::external_buffer},
    {"JSON nested deeper than any glTF file",
     [](GltfFixture* f) {
         // Wraps the number 1 in 100 arrays. "extras" may hold any JSON by glTF's rules, so the
         // depth is the sole reason to refuse it.
         json deep = 1;
         for (int i = 0; i < 100; ++i)
             deep = json::array({deep});
         f->doc["extras"] = deep;
     },
     "nests its JSON deeper", GltfForm::binary},
    // What glTF 2.0 asks that the parser lets pass, or reads into integers
    // too narrow for it.
    {"no asset", [](GltfFixture* f) { f->doc.erase("asset"); },
     "has no \"asset\" object, which glTF 2.0 requires", GltfForm::external_buffer},
    {"a version 1.0 asset", [](GltfFixture* f) { f->doc["asset"]["version"] = "1.0"; },
     "has asset.version \"1.0\": it is not a glTF 2.0 file", GltfForm::external_buffer},
    {"a minVersion above the version",
     [](GltfFixture* f) { f->doc["asset"]["minVersion"] = "2.5"; },
     "has asset.minVersion \"2.5\" above asset.version \"2.0\", which glTF 2.0 forbids",
     GltfForm::binary},
    {"a minVersion above 2.0",
     [](GltfFixture* f) {
         // The version is raised as well, or the file would be refused for a minVersion above its
         // version, which is the case before this one.
         f->doc["asset"]["version"] = "2.1";
         f->doc["asset"]["minVersion"] = "2.1";
     },
     "has asset.minVersion \"2.1\": it needs a reader of that version or later, and this one "
     "reads 2.0",
     GltfForm::external_buffer},
    {"a node with both a matrix and a translation",
     [](GltfFixture* f) {
         // An identity matrix, harmless in itself: having both forms on one node is the fault.
         f->doc["nodes"][0]["matrix"] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
         f->doc["nodes"][0]["translation"] = {0, 0, 1};
     },
     "node 0 has both a matrix and a translation, rotation or scale, which glTF 2.0 forbids",
     GltfForm::external_buffer},
    {"a projective matrix",
     [](GltfFixture* f) {
         // By columns, the twelfth number is the last entry of the third column, and so lies in
         // the last row.
         f->doc["nodes"][0]["matrix"] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0.5, 0, 0, 0, 1};
     },
     "node 0 has a projective matrix (its last row is not 0 0 0 1), which glTF 2.0 forbids",
     GltfForm::external_buffer},
    {"a transmissionFactor of 2",
     [](GltfFixture* f) {
         f->doc["materials"] = {
             {{"extensions", {{"KHR_materials_transmission", {{"transmissionFactor", 2}}}}}}};
     },
     "material 0 has KHR_materials_transmission transmissionFactor 2, not a number from 0 to 1",
     GltfForm::external_buffer},
    {"a spot light's node of scale 0",
     [](GltfFixture* f) {
         f->doc["extensions"]["KHR_lights_punctual"]["lights"] = {
             {{"type", "spot"}, {"spot", json::object()}}};
         f->doc["nodes"][0]["extensions"]["KHR_lights_punctual"]["light"] = 0;
         f->doc["nodes"][0]["scale"] = {0, 0, 0};
     },
     "light 0's node has a scale of 0 along the way it shines, which leaves it no direction",
     GltfForm::external_buffer},
    {"a buffer with no byteLength",
     [](GltfFixture* f) {
         // There is no x.bin in the folder either, so the missing byteLength has to be reported in
         // preference to the missing file.
         f->doc["buffers"] = {{{"uri", "x.bin"}}};
     },
     "buffer 0 has no byteLength, which glTF 2.0 requires", GltfForm::external_buffer},
    {"a primitive with no attributes",
     [](GltfFixture* f) { f->doc["meshes"][0]["primitives"][0].erase("attributes"); },
     "mesh 0 primitive 0 has no attributes, which glTF 2.0 requires", GltfForm::external_buffer},
    {"a mesh index that is a string", [](GltfFixture* f) { f->doc["nodes"][0]["mesh"] = "0"; },
     "node 0's mesh is \"0\", not an index", GltfForm::external_buffer},
    {"a negative count", [](GltfFixture* f) { f->doc["accessors"][0]["count"] = -1; },
     "accessor 0 has a count of -1, not a whole number of at least 0", GltfForm::external_buffer},
    {"an accessor count beyond 32 bits",
     [](GltfFixture* f) { f->doc["accessors"][0]["count"] = (uint64_t{1} << 32) + 3; },
     "accessor 0 has a count of 4294967299, more than the 4294967295 this program can address",
     GltfForm::external_buffer},
    {"a spot with no cone",
     [](GltfFixture* f) {
         f->doc["extensions"]["KHR_lights_punctual"]["lights"] = {{{"type", "spot"}}};
         f->doc["nodes"][0]["extensions"]["KHR_lights_punctual"]["light"] = 0;
     },
     "light 0 is a spot with no \"spot\" object, which KHR_lights_punctual requires of a spot",
     GltfForm::external_buffer},
    {"a data: URI of other than byteLength bytes",
     [](GltfFixture* f) {
         // 300000 zero bytes, or 400000 base64 digits. The message must state the size without
         // quoting the URI, as the test also limits its length.
         f->doc["buffers"] = {{{"uri", "data:application/octet-stream;base64," +
                                           base64(std::vector<uint8_t>(300000))},
                               {"byteLength", 36}}};
     },
     "buffer 0's data: URI holds 300000 bytes, not its byteLength of 36",
     GltfForm::external_buffer},
    {"a buffer that is the file's own folder",
     [](GltfFixture* f) {
         // "." stays within the file's folder, so it is not refused as a path that leads outside;
         // the loader has to notice that it names no file.
         f->doc["buffers"] = {{{"uri", "."}, {"byteLength", 36}}};
     },
     "buffer 0 refers to \".\", which is a folder, not a file", GltfForm::external_buffer},
    {"an image that is the file's own folder",
     [](GltfFixture* f) {
         // The buffer is a good data: URI here, which leaves the image as the one thing to refuse.
         f->doc["images"] = {{{"uri", "."}}};
     },
     "image 0 refers to \".\", which is a folder, not a file", GltfForm::data_uri},
    {"a light type of 5000 letters",
     [](GltfFixture* f) {
         // The message quotes just the start of the type and ends it with dots, so a long string
         // in the file cannot make a long message.
         f->doc["extensions"]["KHR_lights_punctual"]["lights"] = {
             {{"type", std::string(5000, 'x')}}};
         f->doc["nodes"][0]["extensions"]["KHR_lights_punctual"]["light"] = 0;
     },
     "is of type \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...\"",
     GltfForm::external_buffer},
    {"more triangles than the machine can hold",
     [](GltfFixture* f) {
         // 100000 triangles of one corner, 80 times over: 8 million.
         int indices = f->add_index_accessor(std::vector<uint32_t>(300000, 0), 5121);
         // The 80 primitives share the same accessors, so 300000 one-byte indices are enough to
         // ask for 8 million triangles. All corners are vertex 0, so none has any area; the number
         // is refused all the same.
         json primitive = {{"attributes", {{"POSITION", 0}}}, {"indices", indices}};
         f->doc["meshes"][0]["primitives"] = json::array();
         for (int i = 0; i < 80; ++i)
             f->doc["meshes"][0]["primitives"].push_back(primitive);
     },
     "more triangles than this machine can hold", GltfForm::data_uri},
};

TEST(GltfLoader, RefusesBadInputNamingFileAndFault) {
    for (const RefusalCase& c : refusal_cases) {
        // A new fixture for each case, so no change carries over into the next.
        GltfFixture f = one_triangle();
        c.change(&f);
        std::string message = refusal(f, c.form);
        EXPECT_NE(message.find(c.expected), std::string::npos) << c.name << ": " << message;
        // One line, whatever the file quotes.
        EXPECT_EQ(message.find('\n'), std::string::npos) << c.name;
        // The limit includes the path of the file, which begins the message.
        EXPECT_LT(message.size(), 300u) << c.name;
    }
}

// A file that is not glTF 2.0 is refused by what it is, in the loader's own
// words, never the JSON parser's.
TEST(GltfLoader, RefusesAFileThatIsNotGltf) {
    const struct {
        const char* name;
        // A std::string because the .glb case contains zero bytes. That case is built with its
        // length, 12: four bytes of magic, four of version and four of file length, the numbers
        // low byte first.
        std::string bytes;
        const char* says;
    } cases[] = {
        {"nothing", "", "scene.gltf: is empty"},
        {"a letter", "x", "scene.gltf: is not JSON: line 1, column 1: invalid literal"},
        {"JSON cut short", "{\"asset\":\n ",
         "scene.gltf: is not JSON: line 2, column 2: unexpected end of input"},
        {"JSON that is not an object", "[]",
         "scene.gltf: is not a glTF file: its JSON is not an object"},
        {"a .glb file of version 1", std::string("glTF\1\0\0\0\x20\0\0\0", 12),
         "scene.gltf: is a .glb file of version 1, and glTF 2.0's are of version 2"},
    };
    for (const auto& c : cases) {
        // The name ends in .gltf even for the .glb bytes, so the loader must go by the content to
        // report a .glb version.
        std::string path = fixture_folder() + "/scene.gltf";
        // The temporary stream is closed at the end of this statement, so the bytes are on disk
        // before the loader opens the file.
        std::ofstream(path, std::ios::binary) << c.bytes;
        Scene scene;
        std::string error;
        EXPECT_FALSE(load_gltf_scene(path, &scene, &error)) << c.name;
        EXPECT_EQ(error.rfind(path + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
        // The JSON library starts its own messages with this word, so finding it would mean one
        // had been passed on.
        EXPECT_EQ(error.find("json.exception"), std::string::npos) << error;
    }
    Scene scene;
    std::string error;
    EXPECT_FALSE(load_gltf_scene(fixture_folder() + "/absent.glb", &scene, &error));
    EXPECT_NE(error.find("absent.glb: cannot be read"), std::string::npos) << error;
    // A folder given as the file.
    const std::string folder = fixture_folder();
    EXPECT_FALSE(load_gltf_scene(folder, &scene, &error));
    // Compared whole, though error still held the previous message before the call: the loader
    // must replace the text, not append to it.
    EXPECT_EQ(error, folder + ": is a folder, not a file");
}

#ifndef _WIN32
// A buffer URI naming a FIFO is refused without opening it, which would wait
// for a writer that never comes.
TEST(GltfLoader, RefusesABufferThatIsAFifo) {
    GltfFixture f = one_triangle();
    const std::string folder = fixture_folder();
    // Asserted, because without the FIFO the load would be refused as well, but for a missing
    // file.
    ASSERT_EQ(mkfifo((folder + "/fifo.bin").c_str(), 0600), 0);
    f.doc["buffers"] = {{{"uri", "fifo.bin"}, {"byteLength", 36}}};
    // In this form write_fixture creates just the .gltf file, and it leaves the URI alone because
    // the fixture has set "buffers".
    const std::string path = write_fixture(f, folder, "scene", GltfForm::data_uri);
    Scene scene;
    std::string error;
    EXPECT_FALSE(load_gltf_scene(path, &scene, &error));
    EXPECT_EQ(error,
              path +
                  ": buffer 0 refers to \"fifo.bin\", which is not a regular file (a device, a "
                  "FIFO or a socket)");
}
#endif

// Hardening: a buffer or image URI is read only if it is a data: URI or a
// relative path that stays inside the glTF file's folder. Each URI here
// names a real, valid buffer outside the folder, so only the refusal stops
// the load.
TEST(GltfLoader, ReadsNothingOutsideTheFilesFolder) {
    GltfFixture f = one_triangle();
    std::string outside = fixture_folder();
    // Holds the triangle's real bytes, so a loader that followed one of the buffer URIs would
    // succeed and fail the test.
    std::ofstream(outside + "/buffer.bin", std::ios::binary)
        .write(reinterpret_cast<const char*>(f.bin.data()),
               static_cast<std::streamsize>(f.bin.size()));
    // The "sub" folder must exist for "sub/../../buffer.bin" to lead anywhere, and it later holds
    // the buffer that may be read.
    std::filesystem::create_directories(outside + "/scene/sub");
    // generic_string uses forward slashes on Windows too, which lets the path be joined to "file:"
    // below.
    std::string absolute = std::filesystem::absolute(outside + "/buffer.bin").generic_string();
    // Besides plain ".." these include ways to disguise it: behind a subfolder, percent-encoded
    // (%2e is a dot) and with a backslash, which separates folders on Windows. The rest are the
    // absolute path, alone and after "file:".
    const std::string uris[] = {
        "../buffer.bin", "sub/../../buffer.bin", "%2e%2e/buffer.bin", "..\\buffer.bin",
        absolute,        "file://" + absolute,   "file:" + absolute};
    for (bool as_image : {false, true}) {
        for (const std::string& uri : uris) {
            GltfFixture g = f;
            std::string data = "data:application/octet-stream;base64," + base64(f.bin);
            // While the image is tested the buffer is a good data: URI, so the refusal can come
            // from the image alone.
            g.doc["buffers"] = {{{"uri", as_image ? data : uri}, {"byteLength", f.bin.size()}}};
            if (as_image)
                g.doc["images"] = {{{"uri", uri}}};
            // The .gltf goes into the "scene" subfolder, one level below buffer.bin, so
            // "../buffer.bin" names exactly that file.
            std::string path = write_fixture(g, outside + "/scene", "scene", GltfForm::data_uri);
            Scene scene;
            std::string error;
            EXPECT_FALSE(load_gltf_scene(path, &scene, &error)) << uri;
            // The refusal names the element whose URI it is.
            EXPECT_NE(error.find(std::string(as_image ? "image 0" : "buffer 0") + " refers to "),
                      std::string::npos)
                << uri << ": " << error;
            EXPECT_NE(
                error.find("which is not a data: URI or a relative path inside the file's folder"),
                std::string::npos)
                << uri << ": " << error;
        }
    }
    // The same buffer inside the folder, through a subfolder, loads.
    GltfFixture g = f;
    std::ofstream(outside + "/scene/sub/buffer.bin", std::ios::binary)
        .write(reinterpret_cast<const char*>(f.bin.data()),
               static_cast<std::streamsize>(f.bin.size()));
    // The "." in the middle leads nowhere else, so a path is not refused merely for containing
    // dots. This load shows that the refusals above are due to the place and not to the buffer.
    g.doc["buffers"] = {{{"uri", "sub/./buffer.bin"}, {"byteLength", f.bin.size()}}};
    std::string path = write_fixture(g, outside + "/scene", "inside", GltfForm::data_uri);
    Scene scene;
    std::string error;
    EXPECT_TRUE(load_gltf_scene(path, &scene, &error)) << error;
    EXPECT_EQ(scene.triangles.size(), 1u);
}

}  // namespace
