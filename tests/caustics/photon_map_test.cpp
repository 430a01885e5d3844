// SPDX-License-Identifier: Apache-2.0
// The caustic photon map's estimate against photons laid out by hand, whose
// irradiance is their power over the area they cover.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "caustics/camera_pass.h"
#include "caustics/caustic_gather.h"
#include "caustics/film.h"
#include "caustics/photon_map.h"

namespace {

constexpr Vec3 kUp{0, 0, 1};
constexpr Vec3 kDown{0, 0, -1};

// Photons a grid of `spacing` apart over a square of side 2 centred on
// `centre` in the plane of unit normals `a` and `b`, each of `power`, all
// arriving along `incoming`: irradiance power / spacing^2.
void add_grid(std::vector<StoredPhoton>* photons, Vec3 centre, Vec3 a, Vec3 b, Vec3 normal,
              Vec3 incoming, double power, double spacing) {
    const int steps = static_cast<int>(std::lround(2.0 / spacing));
    for (int i = 0; i < steps; ++i) {
        for (int j = 0; j < steps; ++j) {
            const Vec3 p =
                centre + a * (-1.0 + (i + 0.5) * spacing) + b * (-1.0 + (j + 0.5) * spacing);
            photons->push_back(store_photon(p, {power, power, power}, normal, incoming));
        }
    }
}

const Vec3 kX{1, 0, 0}, kY{0, 1, 0};
const Vec3 kSlanted = normalize(Vec3{0.3, -0.2, -1.0});

TEST(PhotonMap, UniformPhotonsGiveTheirIrradiance) {
    std::vector<StoredPhoton> photons;
    add_grid(&photons, {0, 0, 0}, kX, kY, kUp, kSlanted, 0.5, 0.01);
    const PhotonMap map = build_photon_map(photons);
    const double irradiance = 0.5 / (0.01 * 0.01);
    const GatherPoint point{{0.1, -0.2, 0}, kUp};

    // Every photon within the radius: the kernel's integral is 1, so the
    // grid's sum is within a fraction of a percent of it.
    const GatheredLight within = gather_irradiance(map, point, {0.08, 0});
    EXPECT_NEAR(within.irradiance.r, irradiance, 0.005 * irradiance);
    EXPECT_NEAR(within.photons, 3.14159 * 64.0, 10.0);  // pi r^2 / spacing^2
    EXPECT_EQ(within.radius, 0.08);

    // The 200 nearest: the radius shrinks to hold them, sqrt(200 / pi)
    // spacings, and the estimate is still the irradiance.
    const GatheredLight nearest = gather_irradiance(map, point, {0.5, 200});
    EXPECT_NEAR(nearest.radius, 0.01 * std::sqrt(200.0 / 3.14159265), 0.002);
    EXPECT_NEAR(nearest.irradiance.r, irradiance, 0.03 * irradiance);
    // Fewer than k within the radius: the radius as given.
    EXPECT_EQ(gather_irradiance(map, point, {0.02, 200}).radius, 0.02);
    // No photon: nothing.
    EXPECT_EQ(gather_irradiance(build_photon_map({}), point, {0.5, 20}).irradiance.r, 0.0);
}

TEST(PhotonMap, OnlyPhotonsOfThePointsOwnSurfaceCount) {
    const double spacing = 0.01;
    const double radius = 0.05;
    const double full = 1.0 / (spacing * spacing);
    struct Case {
        const char* photons;
        Vec3 centre, a, b, normal, incoming;
        bool counts;
    };
    const Case cases[] = {
        {"on the surface, arriving from above", {0, 0, 0}, kX, kY, kUp, kSlanted, true},
        // A receiver's normal is stored either way up.
        {"on the surface, its normal stored downwards", {0, 0, 0}, kX, kY, kDown, kSlanted, true},
        {"on the far side, arriving from below", {0, 0, 0}, kX, kY, kUp, -kSlanted, false},
        {"on a wall across the point",
         {0, 0, 0},
         kX,
         kUp,
         kY,
         normalize(Vec3{0.1, -1, -0.3}),
         false},
        {"on a surface a third of the radius above",
         {0, 0, radius / 3},
         kX,
         kY,
         kUp,
         kSlanted,
         false},
        {"a tenth of the radius above: the same surface, curved",
         {0, 0, radius / 10},
         kX,
         kY,
         kUp,
         kSlanted,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.photons);
        std::vector<StoredPhoton> photons;
        add_grid(&photons, c.centre, c.a, c.b, c.normal, c.incoming, 1.0, spacing);
        const GatheredLight light =
            gather_irradiance(build_photon_map(photons), {{0, 0, 0}, kUp}, {radius, 0});
        EXPECT_NEAR(light.irradiance.r, c.counts ? full : 0.0, 0.02 * full);
    }
}

// The share of the normalised kernel of radius r on the far side of a line
// at distance d from its centre. Across the line the kernel's marginal is
// 8 / (3 pi r^4) (r^2 - x^2)^(3/2), integrated here by Simpson's rule.
double share_beyond(double d, double r) {
    const int steps = 2000;
    const double h = (r - d) / steps;
    double sum = 0.0;
    for (int k = 0; k <= steps; ++k) {
        const double x = d + k * h;
        const double f = std::pow(std::max(0.0, r * r - x * x), 1.5);
        sum += f * (k == 0 || k == steps ? 1.0 : k % 2 == 1 ? 4.0 : 2.0);
    }
    return 8.0 / (3.0 * 3.14159265358979323846 * std::pow(r, 4.0)) * sum * h / 3.0;
}

// A caustic with a sharp edge: photons at random over x < 0 only, a point
// just inside the edge and one just outside. Each pass's radius blurs the
// edge by the kernel's share across it; progressive passes, each of fresh
// photons, shrink the radius by the factor sqrt((i + 2/3) / (i + 1)) after
// pass i, and their mean fades the blur.
TEST(PhotonMap, PassesSharpenTheEdgeOfACaustic) {
    const double first_radius = 0.1;
    const double edge = 0.03;
    const int passes = 64;
    const int photons_a_pass = 40000;
    const double irradiance = 0.5;  // photons of power 1 / count over an area of 2

    CameraView view{2, 1, {Rgb{0, 0, 0}, Rgb{0, 0, 0}}, {Rgb{0, 0, 0}, Rgb{0, 0, 0}}, {}, 0};
    for (const double x : {-edge, edge}) {
        CausticPoint point{};
        point.position[0] = static_cast<float>(x);
        point.normal[2] = 1.0f;
        point.weight[0] = point.weight[1] = point.weight[2] = 1.0f;
        point.pixel = static_cast<uint32_t>(view.points.size());
        view.points.push_back(point);
    }
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<Rgb> after_one;
    double radius = first_radius;
    double blur_sum = 0.0;  // the share across the edge, summed over the passes
    for (int pass = 1; pass <= passes; ++pass) {
        std::vector<StoredPhoton> photons;
        const double power = 1.0 / photons_a_pass;
        for (int i = 0; i < photons_a_pass; ++i) {
            const Vec3 p{-unit(random), 2.0 * unit(random) - 1.0, 0.0};
            photons.push_back(store_photon(p, {power, power, power}, kUp, kDown));
        }
        gather_pass(&view, build_photon_map(photons), {first_radius, 0}, 2);
        if (pass == 1) {
            after_one = caustic_radiance(view);
        }
        blur_sum += share_beyond(edge, radius);
        radius *= std::sqrt((pass + 2.0 / 3.0) / (pass + 1.0));
    }
    const std::vector<Rgb> after_all = caustic_radiance(view);
    EXPECT_NEAR(view.points[0].radius, radius, 1e-6);

    // About 600 photons in the first disc: a noise of some 4 %.
    const double first_blur = share_beyond(edge, first_radius);
    EXPECT_NEAR(after_one[0].r, irradiance * (1.0 - first_blur), 0.1 * irradiance);
    EXPECT_NEAR(after_one[1].r, irradiance * first_blur, 0.1 * irradiance);
    // The mean over all the passes, with its noise down by a factor of 8.
    const double mean_blur = blur_sum / passes;
    EXPECT_NEAR(after_all[0].r, irradiance * (1.0 - mean_blur), 0.015 * irradiance);
    EXPECT_NEAR(after_all[1].r, irradiance * mean_blur, 0.015 * irradiance);
    EXPECT_LT(mean_blur, 0.6 * first_blur);
}

}  // namespace
