// SPDX-License-Identifier: Apache-2.0
// The camera pass against figures worked out on paper: a diffuse floor's
// radiance under its light, the share Fresnel's equations let through glass,
// the shadow glass casts, the cone and range of a spot light.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

#include "caustics/camera_pass.h"
#include "caustics/caustic_gather.h"
#include "caustics/direct_light.h"
#include "caustics/film.h"
#include "caustics/render_memory.h"
#include "glass/angle.h"
#include "tests/caustics/pass_fixture.h"

namespace {

struct Fixture {
    Scene scene;
    SceneGlass glass;
    RenderContext context{};
    void finish(double glass_index) {
        glass = uniform_glass(scene, clear_glass(), glass_index);
        context = make_render_context(scene, glass, nullptr);
    }
};

// A floor of base colour (0.5, 0.6, 0.7) at z = 0, 20 across.
uint32_t add_floor(Scene* scene) {
    const uint32_t floor = add_diffuse(scene, {0.5, 0.6, 0.7});
    add_quad(scene, {-10, -10, 0}, {20, 0, 0}, {0, 20, 0}, floor);
    return floor;
}

TEST(CameraPass, FloorUnderDirectionalLightHasItsOwnRadiance) {
    Fixture f;
    add_floor(&f.scene);
    Light sun = directional_light({0.0, 0.6, -0.8}, 3.0);
    sun.colour = {1.0, 0.5, 0.25};
    f.scene.lights.push_back(sun);
    f.scene.camera = looking_down({0, 0, 5}, 0.6);
    f.finish(1.5);

    const CameraView view = trace_camera_view(f.context, {12, 8, 2, 2, {}});
    // Radiance of a diffuse receiver: base colour / pi times E, E = 3 * 0.8.
    const double e = 3.0 * 0.8;
    ASSERT_EQ(view.direct.size(), 12u * 8u);
    for (const FloatRgb& pixel : view.direct) {
        EXPECT_FLOAT_EQ(pixel.r, 0.5 / kPi * e * 1.0);
        EXPECT_FLOAT_EQ(pixel.g, 0.6 / kPi * e * 0.5);
        EXPECT_FLOAT_EQ(pixel.b, 0.7 / kPi * e * 0.25);
    }
    // The ray through each pixel's centre leaves its one point on the floor,
    // facing the eye.
    ASSERT_EQ(view.points.size(), 12u * 8u);
    for (size_t k = 0; k < view.points.size(); ++k) {
        const VisiblePoint& point = view.points[k];
        EXPECT_EQ(point.pixel, k);
        EXPECT_NEAR(point.position[2], 0.0f, 1e-12);
        EXPECT_NEAR(point_normal(point).z, 1.0, 1e-9);
        EXPECT_FLOAT_EQ(point.weight[1], 0.6 / kPi);
    }
}

TEST(CameraPass, GlassSlabLetsThroughWhatFresnelLeaves) {
    // Eye, slab of glass, point light, floor, all on the z axis: the middle
    // pixel's one ray crosses both faces of the slab square on.
    Fixture f;
    add_floor(&f.scene);
    add_box(&f.scene, {-1, -1, 2}, {1, 1, 2.5}, add_glass(&f.scene));
    f.scene.lights.push_back(point_light({0, 0, 1}, 2.0));
    f.scene.camera = looking_down({0, 0, 5}, 0.3);
    for (const double index : {1.0, 1.5, 2.4}) {
        SCOPED_TRACE(index);
        f.finish(index);
        const CameraView view = trace_camera_view(f.context, {5, 5, 1, 1, {}});
        // At normal incidence each face reflects F = ((n - 1) / (n + 1))^2.
        // Inside, the ray goes down and up between the faces, a share 1 - F
        // of it leaving downwards at each visit of the bottom, until a branch
        // carries less than the least throughput.
        const double reflected = std::pow((index - 1.0) / (index + 1.0), 2.0);
        double through = 0.0;
        for (double inside = 1.0 - reflected; inside >= kLeastThroughput;
             inside *= reflected * reflected) {
            if (inside * (1.0 - reflected) >= kLeastThroughput) {
                through += inside * (1.0 - reflected);
            }
            if (inside * reflected < kLeastThroughput) {
                break;
            }
        }
        // The floor below the light: E = I / d^2 at d = 1.
        EXPECT_FLOAT_EQ(view.direct[12].r, through * 0.5 / kPi * 2.0);
    }
}

TEST(DirectLight, GlassCastsItsShadow) {
    Fixture f;
    add_floor(&f.scene);
    add_box(&f.scene, {-1, -1, 2}, {1, 1, 2.5}, add_glass(&f.scene));
    f.scene.lights.push_back(point_light({0, 0, 4}, 16.0));
    f.finish(1.0);
    const Vec3 up{0, 0, 1};
    EXPECT_EQ(direct_irradiance(f.scene, f.context.bvh, {0, 0, 0}, up, 1e-9).r, 0.0);
    // Beside the slab's shadow: I cos / d^2.
    const Vec3 beside{3, 0, 0};
    EXPECT_NEAR(direct_irradiance(f.scene, f.context.bvh, beside, up, 1e-9).r, 16.0 * 0.8 / 25.0,
                1e-14);
    // The floor's underside faces away from the light.
    EXPECT_EQ(direct_irradiance(f.scene, f.context.bvh, beside, -up, 1e-9).r, 0.0);
}

// A spot of 1 cd one unit over the floor's origin, pointing straight down.
Light spot_over_floor(double inner_cone, double outer_cone) {
    return spot_light({0, 0, 1}, {0, 0, -1}, 1.0, inner_cone, outer_cone);
}

TEST(DirectLight, SpotConeAndRange) {
    Fixture f;
    add_floor(&f.scene);
    Light spot = spot_over_floor(0.2, 0.4);
    spot.range = 4.0;
    f.scene.lights.push_back(spot);
    f.finish(1.0);
    // A floor point at angle a from the spot's axis: d = 1 / cos a, E =
    // I falloff cos a / d^2 = falloff cos^3 a, less the range's share
    // 1 - (d / range)^4.
    struct Case {
        double angle;
        double falloff;  // within the inner cone 1, beyond the outer 0
    };
    const double mid = 0.3;
    // Between the cones the share is the square of how far the cosine lies
    // from the outer cone's towards the inner's.
    const double ramp = (std::cos(mid) - std::cos(0.4)) / (std::cos(0.2) - std::cos(0.4));
    for (const Case c :
         {Case{0.0, 1.0}, Case{0.15, 1.0}, Case{mid, ramp * ramp}, Case{0.45, 0.0}}) {
        SCOPED_TRACE(c.angle);
        const double d = 1.0 / std::cos(c.angle);
        const double range_share = 1.0 - std::pow(d / 4.0, 4.0);
        const double expected = c.falloff * std::pow(std::cos(c.angle), 3.0) * range_share;
        const Vec3 point{std::tan(c.angle), 0, 0};
        EXPECT_NEAR(direct_irradiance(f.scene, f.context.bvh, point, {0, 0, 1}, 1e-12).r, expected,
                    1e-9);
    }
    // Beyond the range nothing arrives.
    f.scene.lights[0].range = 0.9;
    EXPECT_EQ(direct_irradiance(f.scene, f.context.bvh, {0, 0, 0}, {0, 0, 1}, 1e-12).r, 0.0);
}

// A spot a few milliradians wide lights its inner cone fully and ramps to
// nothing at its outer one, as a wide one does; cones that meet cut off
// sharply. (A floor on the cones' spread dimmed such a spot a millionfold.)
TEST(DirectLight, NarrowSpotCones) {
    struct Case {
        double inner, outer, angle;
        double falloff;
    };
    const auto ramp = [](double inner, double outer, double angle) {
        const double r = (std::cos(angle) - std::cos(outer)) / (std::cos(inner) - std::cos(outer));
        return r * r;
    };
    const Case cases[] = {
        {0.0006, 0.0008, 0.0, 1.0},
        {0.0006, 0.0008, 0.0005, 1.0},
        {0.0006, 0.0008, 0.0007, ramp(0.0006, 0.0008, 0.0007)},
        {0.0006, 0.0008, 0.0009, 0.0},
        {0.001, 0.001, 0.0009, 1.0},
        {0.001, 0.001, 0.0011, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.inner << " " << c.outer << " at " << c.angle);
        Fixture f;
        add_floor(&f.scene);
        f.scene.lights.push_back(spot_over_floor(c.inner, c.outer));
        f.finish(1.0);
        const Vec3 point{std::tan(c.angle), 0, 0};
        EXPECT_NEAR(direct_irradiance(f.scene, f.context.bvh, point, {0, 0, 1}, 1e-12).r,
                    c.falloff * std::pow(std::cos(c.angle), 3.0), 1e-9);
    }
}

}  // namespace

namespace {

// The memory a render is said to take against what irisfan-caustics took on
// the built-in prism (the most resident, less a 16x16 picture's, on Linux):
// never less, and not so much more that a run that fits is refused.
TEST(RenderMemory, CoversWhatARunTakes) {
    struct Case {
        int width, height;
        uint64_t photons;
        bool reference;
        double measured_mb;
    };
    const Case cases[] = {
        {960, 540, 1, false, 53.7},          {960, 540, 1000000, false, 69.9},
        {960, 540, 10000000, false, 341.1},  {1920, 1080, 1000000, false, 214.7},
        {3840, 2160, 1000000, false, 859.1}, {960, 540, 1000000, true, 137.9},
        {1920, 1080, 100000, true, 555.8},
    };
    for (const Case& c : cases) {
        const double said = render_peak_bytes(c.width, c.height, c.photons, c.reference) / 1e6;
        SCOPED_TRACE(::testing::Message()
                     << c.width << "x" << c.height << ", " << c.photons
                     << (c.reference ? " with the reference" : "") << ": " << said << " MB");
        EXPECT_GE(said, c.measured_mb);
        EXPECT_LE(said, 1.6 * c.measured_mb);
    }
    // A 4K picture fits a 32-bit process that is not large-address-aware.
    EXPECT_LT(render_peak_bytes(3840, 2160, 1000000, false), 2000000000u);
}

}  // namespace
