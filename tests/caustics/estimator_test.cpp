// SPDX-License-Identifier: Apache-2.0
// The caustic as the camera sees it, through the photon map's estimate:
// glass of index 1 with no dispersion changes nothing, so under it the
// caustic's radiance must be the direct light that would pass the glass
// (the point light's I cos(theta) / r^2) times the white table's 1 / pi,
// within the noise of the photons each pixel's estimate takes.
#include <gtest/gtest.h>

#include <cmath>

#include "caustics/camera_pass.h"
#include "caustics/caustic_gather.h"
#include "caustics/film.h"
#include "caustics/photon_map.h"
#include "glass/angle.h"
#include "tests/caustics/pass_fixture.h"

namespace {

constexpr Vec3 kLight{0, 0, 1};
constexpr double kCandela = 20.0;

// The table's irradiance at (x, y, 0).
double irradiance(double x, double y) {
    return table_irradiance(point_light(kLight, kCandela), x, y);
}

// The irradiance as the kernel of radius r sees it about (x, y): its mean
// weighted by 2 / (pi r^2) (1 - d^2 / r^2), by the midpoint rule in polar
// rings.
double smoothed_irradiance(double x, double y, double r) {
    constexpr int kRings = 24, kSpokes = 48;
    double sum = 0.0, weights = 0.0;
    for (int i = 0; i < kRings; ++i) {
        const double d = r * (i + 0.5) / kRings;
        for (int j = 0; j < kSpokes; ++j) {
            const double a = 2.0 * kPi * (j + 0.5) / kSpokes;
            const double w = (1.0 - d * d / (r * r)) * d;
            sum += w * irradiance(x + d * std::cos(a), y + d * std::sin(a));
            weights += w;
        }
    }
    return sum / weights;
}

TEST(CausticEstimate, ClearGlassGivesTheLightThatFallsThrough) {
    // The camera sees |x|, |y| < 0.2 of the table, through the slab.
    Scene scene = clear_slab_scene(point_light(kLight, kCandela));
    scene.camera = looking_down({0, 0, 0.8}, 2.0 * std::atan(0.2 / 0.8));
    const PhotonPassResult pass = run_pass(scene, settings_for(scene, clear_glass(), 1000000));
    const SceneGlass glass = uniform_glass(scene, clear_glass(), 1.0);
    const RenderContext context = make_render_context(scene, glass, nullptr);
    const CameraView unlit = trace_camera_view(context, {32, 32, 1, 4, {}});
    // Index 1 neither bends nor reflects: one point a pixel, none in the
    // direct light.
    ASSERT_EQ(unlit.points.size(), 32u * 32u);
    for (const FloatRgb& direct : unlit.direct) {
        ASSERT_EQ(direct.g, 0.0);
    }
    const PhotonMap map = build_photon_map(pass.photons);

    // Every photon within the radius: each pixel's estimate is a sum over
    // photons that arrive as a Poisson process, so its variance is the sum
    // of their weighted powers squared; the mean over the pixels, each
    // photon counted with its weight in all of them.
    const double radius = 0.03;
    const CameraView& view = unlit;
    CausticEstimate estimate = start_caustic_estimate(view, radius);
    for (const PointEstimate& point : estimate.points) {
        ASSERT_EQ(point.radius, static_cast<float>(radius));  // under nine pixels' breadth
    }
    gather_pass(view, map, 4, &estimate);
    const std::vector<Rgb> caustic = caustic_radiance(view, estimate);
    // The photons in cells a radius wide, so that each point looks at the
    // nine cells about it only.
    const double cell = radius;
    const auto cell_of = [cell](double v) { return static_cast<int>(std::floor(v / cell)) + 20; };
    std::vector<std::vector<size_t>> cells(40 * 40);
    for (size_t i = 0; i < pass.photons.size(); ++i) {
        const Vec3 p = photon_position(pass.photons[i]);
        const int cx = cell_of(p.x), cy = cell_of(p.y);
        if (cx >= 0 && cx < 40 && cy >= 0 && cy < 40) {
            cells[static_cast<size_t>(cy * 40 + cx)].push_back(i);
        }
    }
    std::vector<size_t> near;
    std::vector<double> photon_weight(pass.photons.size(), 0.0);
    double mean_expected = 0.0, mean_estimate[3] = {};
    for (const VisiblePoint& point : view.points) {
        const GatherPoint at{point_position(point), {0, 0, 1}};
        near.clear();
        for (int cy = cell_of(at.position.y) - 1; cy <= cell_of(at.position.y) + 1; ++cy) {
            for (int cx = cell_of(at.position.x) - 1; cx <= cell_of(at.position.x) + 1; ++cx) {
                const auto& in_cell = cells[static_cast<size_t>(cy * 40 + cx)];
                near.insert(near.end(), in_cell.begin(), in_cell.end());
            }
        }
        double variance[3] = {};
        for (const size_t i : near) {
            const StoredPhoton& photon = pass.photons[i];
            const Vec3 offset = photon_position(photon) - at.position;
            const double d_sq = dot(offset, offset);
            if (d_sq >= radius * radius || !photon_counts(photon, at, radius)) {
                continue;
            }
            const double w = 2.0 / (kPi * radius * radius) * (1.0 - d_sq / (radius * radius));
            photon_weight[i] += w / view.points.size();
            const Rgb p = photon_power(photon);
            variance[0] += w * w * p.r * p.r;
            variance[1] += w * w * p.g * p.g;
            variance[2] += w * w * p.b * p.b;
        }
        const double expected = smoothed_irradiance(at.position.x, at.position.y, radius) / kPi;
        const Rgb& seen = caustic[point.pixel];
        const double channels[3] = {seen.r, seen.g, seen.b};
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(channels[k], expected, 5.0 * std::sqrt(variance[k]) / kPi)
                << "pixel " << point.pixel << ", channel " << k;
            mean_estimate[k] += channels[k] / view.points.size();
        }
        mean_expected += expected / view.points.size();
    }
    double mean_variance[3] = {};
    for (size_t i = 0; i < pass.photons.size(); ++i) {
        const Rgb p = photon_power(pass.photons[i]);
        const double w_sq = photon_weight[i] * photon_weight[i];
        mean_variance[0] += w_sq * p.r * p.r;
        mean_variance[1] += w_sq * p.g * p.g;
        mean_variance[2] += w_sq * p.b * p.b;
    }
    for (int k = 0; k < 3; ++k) {
        const double noise = std::sqrt(mean_variance[k]) / kPi;
        EXPECT_NEAR(mean_estimate[k], mean_expected, 4.0 * noise) << "channel " << k;
        // The noise is small enough to see two percent of the light go astray.
        EXPECT_LT(4.0 * noise, 0.02 * mean_expected);
    }
}

}  // namespace
