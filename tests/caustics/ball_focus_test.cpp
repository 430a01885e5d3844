// SPDX-License-Identifier: Apache-2.0
// A glass ball under parallel light brings it to a focus where the ball-lens
// formula puts it: f = n D / (4 (n - 1)) from the centre, for rays near the
// axis. The test follows each stored photon back along the way it came to
// where it crossed the axis, and takes the limit of those crossings as the
// rays near the axis.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/caustics/pass_fixture.h"

namespace {

// Least squares of z = a + b x + c x^2; returns a.
double intercept_of_quadratic(const std::vector<double>& xs, const std::vector<double>& zs) {
    // The normal equations, solved by Cramer's rule.
    double s[5] = {}, t[3] = {};
    for (size_t i = 0; i < xs.size(); ++i) {
        double p = 1.0;
        for (int k = 0; k < 5; ++k) {
            if (k < 3) {
                t[k] += zs[i] * p;
            }
            s[k] += p;
            p *= xs[i];
        }
    }
    const auto det3 = [](double a, double b, double c, double d, double e, double f, double g,
                         double h, double i) {
        return a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    };
    const double d = det3(s[0], s[1], s[2], s[1], s[2], s[3], s[2], s[3], s[4]);
    return det3(t[0], s[1], s[2], t[1], s[2], s[3], t[2], s[3], s[4]) / d;
}

TEST(BallFocus, WhereTheBallLensFormulaPutsIt) {
    constexpr double kRadius = 0.25;
    const Vec3 centre{0, 0, 1};
    for (const float n : {1.5f, 1.8f}) {
        SCOPED_TRACE(n);
        Scene scene;
        add_table(&scene, 0.0, 4.0, add_diffuse(&scene, {1, 1, 1}));
        add_sphere(&scene, centre, kRadius, 128, add_glass(&scene));
        scene.lights.push_back(directional_light({0, 0, -1}, 1000.0));
        const PhotonPassResult result =
            run_pass(scene, settings_for(scene, {n, n, 0, 0, 0}, 400000));
        ASSERT_EQ(outcome_total(result), 400000u);

        // Each photon's line back from the table, and where it passes nearest
        // the axis (x = y = 0), against its angle to the axis squared.
        std::vector<double> angle2, crossing;
        for (const StoredPhoton& photon : result.photons) {
            const Vec3 p = photon_position(photon);
            const Vec3 d = photon_incoming(photon);
            const double across2 = d.x * d.x + d.y * d.y;
            // Near the axis only: rays from within about a third of the
            // radius, where the aberration is a smooth series in the angle.
            if (across2 > 0.2 * 0.2 || across2 < 1e-6) {
                continue;
            }
            const double back = (p.x * d.x + p.y * d.y) / across2;
            angle2.push_back(across2);
            crossing.push_back(p.z - back * d.z);
        }
        ASSERT_GT(angle2.size(), 20000u);
        const double focus = centre.z - intercept_of_quadratic(angle2, crossing);
        const double expected = n * (2 * kRadius) / (4 * (n - 1));
        // Half a percent: the ball is a mesh of flat facets, and each stored
        // direction is kept to a hundredth of a degree.
        EXPECT_NEAR(focus, expected, 0.005 * expected);
    }
}

}  // namespace
