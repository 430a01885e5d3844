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
    const GatheredLight within = gather_irradiance(map, point, 0.08);
    EXPECT_NEAR(within.irradiance.r, irradiance, 0.005 * irradiance);
    EXPECT_NEAR(within.photons, 3.14159 * 64.0, 10.0);  // pi r^2 / spacing^2
    // No photon: nothing.
    EXPECT_EQ(gather_irradiance(build_photon_map({}), point, 0.5).irradiance.r, 0.0);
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
            gather_irradiance(build_photon_map(photons), {{0, 0, 0}, kUp}, radius);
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

// A view of points on the plane z = 0 at x = `xs`, their pixels between a
// ninth and a half of `radius` across, so that their first radius is
// `radius`.
CameraView points_at(std::initializer_list<double> xs, double radius) {
    const CameraFrame frame{{0, 0, 1}, {0, 0, -1}, kX, kY, radius / 4.0, radius / 4.0, false};
    CameraView view{static_cast<int>(xs.size()), 1, {}, {}, {}, frame};
    for (const double x : xs) {
        VisiblePoint point{};
        point.position[0] = static_cast<float>(x);
        encode_unit(kUp, point.normal);
        point.weight[0] = point.weight[1] = point.weight[2] = 1.0f;
        point.pixel = static_cast<uint32_t>(view.points.size());
        view.points.push_back(point);
    }
    view.direct.resize(view.points.size());
    view.room.resize(view.points.size());
    return view;
}

// `count` photons of power 1 / count at random over x in [-1, x_end],
// y in [-1, 1]: irradiance 1 / (2 (x_end + 1)).
PhotonMap random_photons(std::mt19937_64* random, int count, double x_end) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<StoredPhoton> photons;
    const double power = 1.0 / count;
    for (int i = 0; i < count; ++i) {
        const Vec3 p{-1.0 + (x_end + 1.0) * unit(*random), 2.0 * unit(*random) - 1.0, 0.0};
        photons.push_back(store_photon(p, {power, power, power}, kUp, kDown));
    }
    return build_photon_map(std::move(photons));
}

// A point keeps 9/10 of each pass's photons and shrinks its radius to hold
// what it keeps: r' = r sqrt((n + 0.9 m) / (n + m)).
TEST(CausticEstimate, PointsKeepNineTenthsOfEachPasssPhotons) {
    struct Case {
        float had;
        unsigned found;
        float photons_after;
        double radius_share;
    };
    const Case cases[] = {
        {0.0f, 90, 81.0f, std::sqrt(0.9)},
        {81.0f, 30, 108.0f, std::sqrt(108.0 / 111.0)},
        {108.0f, 0, 108.0f, 1.0},  // none found: nothing to keep
        {0.0f, 0, 0.0f, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.found);
        PointEstimate point{0.5f, c.had, {1.0f, 2.0f, 3.0f}};
        keep_pass(&point, {{0.25, 0.5, 1.0}, c.found});
        EXPECT_FLOAT_EQ(point.photons, c.photons_after);
        EXPECT_FLOAT_EQ(point.radius, static_cast<float>(0.5 * c.radius_share));
        // The pass's irradiance is added, whatever the radius does next.
        EXPECT_FLOAT_EQ(point.irradiance[0], 1.25f);
        EXPECT_FLOAT_EQ(point.irradiance[2], 4.0f);
    }
}

// One pass of four times the photons: half the noise, over the same
// radius (a gather of the nearest k would only sharpen, its noise that of k
// photons whatever their count).
TEST(CausticEstimate, MorePhotonsInOnePassGiveLessNoise) {
    const CameraView view = points_at({-0.6, -0.4, -0.2, 0.0, 0.2, 0.4, 0.6}, 0.05);
    const double radius = 0.05;
    std::mt19937_64 random(11);
    double noise[2] = {};
    for (int run = 0; run < 2; ++run) {
        double sum_sq = 0.0;
        int estimates = 0;
        for (int repeat = 0; repeat < 40; ++repeat) {
            CausticEstimate estimate = start_caustic_estimate(view, radius);
            gather_pass(view, random_photons(&random, run == 0 ? 20000 : 80000, 1.0), 2, &estimate);
            for (const PointEstimate& point : estimate.points) {
                EXPECT_LT(point.radius, radius);  // shrunk for the next pass
                const double error = point.irradiance[0] / 0.25 - 1.0;
                sum_sq += error * error;
                ++estimates;
            }
        }
        noise[run] = std::sqrt(sum_sq / estimates);
    }
    // About 40 and 160 photons in a disc: 18 % and 9 %.
    EXPECT_NEAR(noise[0], 0.18, 0.04);
    EXPECT_NEAR(noise[1] / noise[0], 0.5, 0.1);
}

// A caustic with a sharp edge: photons at random over x < 0 only, a point
// just inside the edge and one just outside. Each pass's radius blurs the
// edge by the kernel's share across it; progressive passes, each of fresh
// photons, shrink each point's radius as its photons add up, and their mean
// fades the blur.
TEST(PhotonMap, PassesSharpenTheEdgeOfACaustic) {
    const double first_radius = 0.1;
    const double edge = 0.03;
    const int passes = 64;
    const int photons_a_pass = 40000;
    const double irradiance = 0.5;  // photons of power 1 / count over an area of 2

    const CameraView view = points_at({-edge, edge}, first_radius);
    CausticEstimate estimate = start_caustic_estimate(view, first_radius);
    std::mt19937_64 random(7);
    std::vector<Rgb> after_one;
    double blur_sum[2] = {};  // the share across the edge, summed over the passes
    for (int pass = 1; pass <= passes; ++pass) {
        for (int k = 0; k < 2; ++k) {
            blur_sum[k] += share_beyond(edge, estimate.points[k].radius);
        }
        gather_pass(view, random_photons(&random, photons_a_pass, 0.0), 2, &estimate);
        if (pass == 1) {
            after_one = caustic_radiance(view, estimate);
        }
    }
    const std::vector<Rgb> after_all = caustic_radiance(view, estimate);
    // Shrunk by the passes: each point's radius to 0.78 of the first.
    EXPECT_LT(estimate.points[0].radius, 0.85 * first_radius);
    EXPECT_LT(estimate.points[1].radius, 0.85 * first_radius);

    // About 600 photons in the first disc: a noise of some 4 %.
    const double first_blur = share_beyond(edge, first_radius);
    EXPECT_NEAR(after_one[0].r, irradiance * (1.0 - first_blur), 0.1 * irradiance);
    EXPECT_NEAR(after_one[1].r, irradiance * first_blur, 0.1 * irradiance);
    // The mean over all the passes, with its noise down by a factor of 8.
    const double inside_blur = blur_sum[0] / passes;
    const double outside_blur = blur_sum[1] / passes;
    EXPECT_NEAR(after_all[0].r, irradiance * (1.0 - inside_blur), 0.015 * irradiance);
    EXPECT_NEAR(after_all[1].r, irradiance * outside_blur, 0.015 * irradiance);
    EXPECT_LT(outside_blur, 0.9 * first_blur);  // 0.83 of it
}

}  // namespace
