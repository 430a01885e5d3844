// SPDX-License-Identifier: Apache-2.0
// The hierarchy against the plain answer: every triangle tested in turn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "caustics/bvh.h"
#include "caustics/ray_triangle.h"

namespace {

Triangle triangle(Vec3 a, Vec3 b, Vec3 c) {
    Triangle t{};
    t.p[0] = a;
    t.p[1] = b;
    t.p[2] = c;
    const Vec3 n = face_normal(t);
    t.n[0] = t.n[1] = t.n[2] = n;
    return t;
}

// The nearest hit by testing every triangle, the lower index winning a tie.
bool brute_nearest(const std::vector<Triangle>& triangles, const Ray& ray, double t_min,
                   double t_max, Hit* hit) {
    bool found = false;
    for (uint32_t t = 0; t < triangles.size(); ++t) {
        Hit candidate;
        if (intersect_triangle(triangles[t], ray, t_min, t_max, &candidate) &&
            (!found || candidate.distance < hit->distance)) {
            candidate.triangle = t;
            *hit = candidate;
            found = true;
        }
    }
    return found;
}

// Small and large triangles in a unit cube, some of them stacked copies of
// one (ties on distance) and many sharing one centre (no split separates
// them).
std::vector<Triangle> random_triangles(std::mt19937_64* rng, int count) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<Triangle> triangles;
    for (int i = 0; i < count; ++i) {
        const Vec3 a{unit(*rng), unit(*rng), unit(*rng)};
        const double size = i % 3 == 0 ? 0.5 : 0.05;
        const Vec3 b = a + Vec3{unit(*rng) - 0.5, unit(*rng) - 0.5, unit(*rng) - 0.5} * size;
        const Vec3 c = a + Vec3{unit(*rng) - 0.5, unit(*rng) - 0.5, unit(*rng) - 0.5} * size;
        triangles.push_back(triangle(a, b, c));
    }
    for (int i = 0; i < 20; ++i) {
        triangles.push_back(triangles[7]);
    }
    for (int i = 0; i < 30; ++i) {
        const double s = 0.01 * (i + 1);
        triangles.push_back(
            triangle({0.5 - s, 0.5, 0.5}, {0.5 + s, 0.5 - s, 0.5}, {0.5, 0.5 + s, 0.5}));
    }
    return triangles;
}

// Rays from around the cube, half of them aimed at a triangle's corner.
std::vector<Ray> random_rays(std::mt19937_64* rng, const std::vector<Triangle>& triangles,
                             int count) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<Ray> rays;
    for (int i = 0; i < count; ++i) {
        const Vec3 origin{unit(*rng) * 3.0 - 1.0, unit(*rng) * 3.0 - 1.0, unit(*rng) * 3.0 - 1.0};
        const Vec3 target = i % 2 == 0 ? triangles[(*rng)() % triangles.size()].p[0]
                                       : Vec3{unit(*rng), unit(*rng), unit(*rng)};
        rays.push_back({origin, normalize(target - origin)});
    }
    return rays;
}

// Two triangles in each square of a grid of (n + 1) x (n + 1) corners, row
// by row.
std::vector<Triangle> grid_mesh(const std::vector<Vec3>& corners, int n) {
    const auto corner = [&](int i, int j) { return corners[j * (n + 1) + i]; };
    std::vector<Triangle> triangles;
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            triangles.push_back(triangle(corner(i, j), corner(i + 1, j), corner(i + 1, j + 1)));
            triangles.push_back(triangle(corner(i, j), corner(i + 1, j + 1), corner(i, j + 1)));
        }
    }
    return triangles;
}

bool same_hit(const Hit& a, const Hit& b) {
    return a.triangle == b.triangle && std::memcmp(&a.distance, &b.distance, 8) == 0 &&
           std::memcmp(&a.u, &b.u, 8) == 0 && std::memcmp(&a.v, &b.v, 8) == 0;
}

// Each ray's nearest hit and whether it hits anything, over the whole range
// and up to `t_short`, against testing every triangle; counts the hits.
void compare_with_every_triangle(const Bvh& bvh, const std::vector<Triangle>& triangles,
                                 const std::vector<Ray>& rays, double t_short, int* hits) {
    for (const Ray& ray : rays) {
        for (double t_max : {1e30, t_short}) {
            Hit expected, found;
            const bool hit = brute_nearest(triangles, ray, 1e-9, t_max, &expected);
            ASSERT_EQ(nearest_hit(bvh, ray, 1e-9, t_max, &found), hit);
            ASSERT_EQ(any_hit(bvh, ray, 1e-9, t_max), hit);
            if (hit) {
                ASSERT_TRUE(same_hit(found, expected))
                    << "triangle " << found.triangle << " at " << found.distance << ", expected "
                    << expected.triangle << " at " << expected.distance;
                ++*hits;
            }
        }
    }
}

TEST(Bvh, FindsWhatTestingEveryTriangleFinds) {
    std::mt19937_64 rng(18);
    const std::vector<Triangle> triangles = random_triangles(&rng, 2000);
    const Bvh bvh = build_bvh(triangles);
    int hits = 0;
    // A limited range too, which must cut off hits past it.
    compare_with_every_triangle(bvh, triangles, random_rays(&rng, triangles, 6000), 1.5, &hits);
    // The comparison means something only if most rays hit.
    EXPECT_GT(hits, 6000);
}

// Rays along an axis, the other components +0 or -0: each signed zero
// makes an infinite inverse of its sign, which picks the box sides met
// first, so each must give what testing every triangle gives.
TEST(Bvh, RaysAlongAnAxisWithSignedZeros) {
    std::mt19937_64 rng(23);
    const std::vector<Triangle> triangles = random_triangles(&rng, 2000);
    const Bvh bvh = build_bvh(triangles);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int hits = 0;
    for (int axis = 0; axis < 3; ++axis) {
        // Bit 0 the way along the axis, bits 1 and 2 the other two zeros' signs.
        for (int signs = 0; signs < 8; ++signs) {
            Vec3 direction{};
            direction[(axis + 1) % 3] = (signs & 2) ? -0.0 : 0.0;
            direction[(axis + 2) % 3] = (signs & 4) ? -0.0 : 0.0;
            direction[axis] = (signs & 1) ? -1.0 : 1.0;
            for (int k = 0; k < 200; ++k) {
                Vec3 origin{unit(rng), unit(rng), unit(rng)};
                origin[axis] = (signs & 1) ? 2.0 : -1.0;
                const Ray ray{origin, direction};
                Hit expected, found;
                const bool hit = brute_nearest(triangles, ray, 1e-9, 1e30, &expected);
                ASSERT_EQ(nearest_hit(bvh, ray, 1e-9, 1e30, &found), hit);
                ASSERT_EQ(any_hit(bvh, ray, 1e-9, 1e30), hit);
                if (hit) {
                    ASSERT_TRUE(same_hit(found, expected));
                    ++hits;
                }
            }
        }
    }
    // The comparison means something only if most rays hit.
    EXPECT_GT(hits, 2400);
}

// The 12 triangles of an axis-aligned box's faces, two to a face.
std::vector<Triangle> box_faces(Vec3 lower, Vec3 upper) {
    const auto corner = [&](int bits) {
        return Vec3{bits & 1 ? upper.x : lower.x, bits & 2 ? upper.y : lower.y,
                    bits & 4 ? upper.z : lower.z};
    };
    std::vector<Triangle> faces;
    for (int axis = 0; axis < 3; ++axis) {
        const int u = 1 << ((axis + 1) % 3), v = 1 << ((axis + 2) % 3);
        for (const int side : {0, 1 << axis}) {
            faces.push_back(triangle(corner(side), corner(side | u), corner(side | u | v)));
            faces.push_back(triangle(corner(side), corner(side | u | v), corner(side | v)));
        }
    }
    return faces;
}

// A room of large triangles about a table of large flat ones, with slanted
// large triangles across both (one of them stacked) and a cluster of small
// ones on the table:
// large triangles' boxes overlap the small ones' everywhere, so the build
// splits space through them and a triangle is referenced in several leaves.
std::vector<Triangle> room_with_table(std::mt19937_64* rng) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<Triangle> triangles = box_faces({-3, -1, -3}, {3, 3, 3});
    for (const Triangle& t : box_faces({-0.35, -0.05, -0.35}, {0.35, 0.0, 0.35})) {
        triangles.push_back(t);
    }
    const auto in_room = [&] {
        return Vec3{unit(*rng) * 5.8 - 2.9, unit(*rng) * 3.8 - 0.9, unit(*rng) * 5.8 - 2.9};
    };
    for (int i = 0; i < 6; ++i) {
        triangles.push_back(triangle(in_room(), in_room(), in_room()));
    }
    // Copies of one large triangle: every ray that meets one meets all at
    // one distance, the lowest index winning, whichever leaves their parts
    // fall in.
    for (int i = 0; i < 12; ++i) {
        triangles.push_back(triangles[24]);
    }
    for (int i = 0; i < 300; ++i) {
        const Vec3 a{unit(*rng) * 0.4 - 0.2, unit(*rng) * 0.3, unit(*rng) * 0.4 - 0.2};
        const auto near_a = [&] {
            return a + Vec3{unit(*rng) - 0.5, unit(*rng) - 0.5, unit(*rng) - 0.5} * 0.08;
        };
        triangles.push_back(triangle(a, near_a(), near_a()));
    }
    return triangles;
}

// Rays from inside the room at random points, and at the corners and along
// the edges of every triangle, where the faces of the room and the table
// meet.
std::vector<Ray> rays_at_edges_and_corners(std::mt19937_64* rng,
                                           const std::vector<Triangle>& triangles) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<Ray> rays;
    const auto from = [&](Vec3 target) {
        const Vec3 origin{unit(*rng) * 5.8 - 2.9, unit(*rng) * 3.8 - 0.9, unit(*rng) * 5.8 - 2.9};
        rays.push_back({origin, normalize(target - origin)});
    };
    for (int i = 0; i < 20000; ++i) {
        from({unit(*rng) * 6 - 3, unit(*rng) * 4 - 1, unit(*rng) * 6 - 3});
    }
    for (const Triangle& t : triangles) {
        for (int k = 0; k < 3; ++k) {
            const Vec3 a = t.p[k], b = t.p[(k + 1) % 3];
            for (int step = 0; step < 8; ++step) {
                from(a + (b - a) * (step / 8.0));
            }
        }
    }
    return rays;
}

TEST(Bvh, SplitTrianglesFindWhatTestingEveryTriangleFinds) {
    std::mt19937_64 rng(41);
    const std::vector<Triangle> triangles = room_with_table(&rng);
    const Bvh bvh = build_bvh(triangles);
    // The scene is made to be split through its large triangles, within
    // the bound on references.
    EXPECT_GT(bvh.order.size(), triangles.size());
    EXPECT_LE(bvh.order.size(), 2 * triangles.size());
    int hits = 0;
    compare_with_every_triangle(bvh, triangles, rays_at_edges_and_corners(&rng, triangles), 2.0,
                                &hits);
    // Every ray from inside the closed room hits something.
    EXPECT_GT(hits, 20000 + 3 * 8 * static_cast<int>(triangles.size()));
}

// Each point of a triangle, its corners and edges above all, lies in the
// box of some leaf that references the triangle: no part is lost where it
// was cut.
TEST(Bvh, EveryPointOfATriangleLiesInALeafThatHoldsIt) {
    std::mt19937_64 rng(43);
    const std::vector<Triangle> triangles = room_with_table(&rng);
    const Bvh bvh = build_bvh(triangles);
    std::vector<std::vector<const BvhNode*>> leaves(triangles.size());
    for (const BvhNode& node : bvh.nodes) {
        for (uint32_t i = node.first; node.count > 0 && i < node.first + node.count; ++i) {
            leaves[bvh.order[i]].push_back(&node);
        }
    }
    const auto inside = [](const BvhNode& node, Vec3 p) {
        for (int axis = 0; axis < 3; ++axis) {
            if (!(p[axis] >= node.box[0][axis] && p[axis] <= node.box[1][axis])) {
                return false;
            }
        }
        return true;
    };
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int lost = 0, points = 0;
    for (uint32_t t = 0; t < triangles.size(); ++t) {
        const Vec3* p = triangles[t].p;
        for (int k = 0; k < 600; ++k) {
            // Edges at fine steps, then the inside at random.
            const double s = (k % 100) / 100.0;
            double u = unit(rng), v = unit(rng);
            if (k < 300) {
                u = k < 100 ? s : k < 200 ? 1.0 - s : 0.0;
                v = k < 100 ? 0.0 : s;
            } else if (u + v > 1.0) {
                u = 1.0 - u;
                v = 1.0 - v;
            }
            // Worked out in double, a point may stray a rounding past the
            // triangle's box, which the triangle itself never does.
            Vec3 point = p[0] + (p[1] - p[0]) * u + (p[2] - p[0]) * v;
            for (int axis = 0; axis < 3; ++axis) {
                point[axis] =
                    std::clamp(point[axis], std::min({p[0][axis], p[1][axis], p[2][axis]}),
                               std::max({p[0][axis], p[1][axis], p[2][axis]}));
            }
            const bool held =
                std::any_of(leaves[t].begin(), leaves[t].end(),
                            [&](const BvhNode* leaf) { return inside(*leaf, point); });
            lost += held ? 0 : 1;
            ++points;
        }
    }
    EXPECT_EQ(lost, 0) << "of " << points << " points";
}

// Where single-precision boxes round: a scene far from the world's centre
// met from beside it, and a scene at the centre met from far away. Origins
// are rounded to floats with errors far above the scene's triangles' sizes
// unless the box test bounds them.
TEST(Bvh, FarFromTheCentreAsTestingEveryTriangle) {
    struct Case {
        Vec3 scene_at;  // where the unit cube of triangles is moved
        double from;    // how far from it the rays start
        int min_hits;   // of 3000 rays, unbounded and within 1.5 times `from`
    };
    const Case cases[] = {
        {{1e4, -2e4, 3e4}, 1.5, 4000},        {{-3e6, 1e6, 2e5}, 1.5, 4000},
        {{0.5e7, 0.5e7, -0.5e7}, 20.0, 3000}, {{0, 0, 0}, 1e5, 3000},
        {{1e3, 1e3, 1e3}, 3e6, 3000},
    };
    for (const Case& c : cases) {
        std::mt19937_64 rng(41);
        std::vector<Triangle> triangles = random_triangles(&rng, 1000);
        for (Triangle& t : triangles) {
            for (Vec3& p : t.p) {
                p = p + c.scene_at;
            }
        }
        const Bvh bvh = build_bvh(triangles);
        std::uniform_real_distribution<double> unit(-1.0, 1.0);
        std::vector<Ray> rays;
        for (int i = 0; i < 3000; ++i) {
            const Vec3 centre = c.scene_at + Vec3{0.5, 0.5, 0.5};
            const Vec3 origin = centre + normalize(Vec3{unit(rng), unit(rng), unit(rng)}) * c.from;
            const Vec3 target = i % 2 == 0 ? triangles[rng() % triangles.size()].p[1]
                                           : centre + Vec3{unit(rng), unit(rng), unit(rng)} * 0.5;
            rays.push_back({origin, normalize(target - origin)});
        }
        SCOPED_TRACE("scene at " + std::to_string(c.scene_at.x) + ", rays from " +
                     std::to_string(c.from));
        int hits = 0;
        compare_with_every_triangle(bvh, triangles, rays, c.from * 1.5, &hits);
        EXPECT_GT(hits, c.min_hits);
    }
}

// Rays lying in the planes of boxes' faces: triangles on a grid of exact
// floats, so that their boxes' sides are their corners' coordinates, and
// rays that start in a corner's plane and keep to it (that direction's
// component +0 or -0), aimed at the corner and along the triangles' edges.
TEST(Bvh, RaysInTheFacePlanesOfBoxes) {
    std::mt19937_64 rng(5);
    std::uniform_int_distribution<int> grid(0, 64);
    const auto on_grid = [&] { return Vec3{grid(rng) / 64.0, grid(rng) / 64.0, grid(rng) / 64.0}; };
    std::vector<Triangle> triangles;
    for (int i = 0; i < 600; ++i) {
        const Vec3 a = on_grid();
        Vec3 b = on_grid(), c = on_grid();
        // Small ones too, and some flat in an axis plane.
        if (i % 2 == 0) {
            b = a + (b - a) * 0.125;
            c = a + (c - a) * 0.125;
        }
        if (i % 5 == 0) {
            b[i % 3] = c[i % 3] = a[i % 3];
        }
        triangles.push_back(triangle(a, b, c));
    }
    const Bvh bvh = build_bvh(triangles);
    std::uniform_real_distribution<double> unit(-1.0, 2.0);
    std::vector<Ray> rays;
    for (int i = 0; i < 6000; ++i) {
        const Triangle& t = triangles[rng() % triangles.size()];
        const Vec3 corner = t.p[i % 3];
        const int axis = (i / 3) % 3;
        Vec3 origin{unit(rng), unit(rng), unit(rng)};
        origin[axis] = corner[axis];
        // At the corner, or along the edge to the next corner if it lies in
        // the plane too.
        Vec3 target = corner;
        const Vec3 next = t.p[(i + 1) % 3];
        if (next[axis] == corner[axis] && i % 2 == 0) {
            target = corner + (next - corner) * 0.5;
        }
        Vec3 direction = normalize(target - origin);
        direction[axis] = (i / 9) % 2 == 0 ? 0.0 : -0.0;
        rays.push_back({origin, direction});
    }
    int hits = 0;
    compare_with_every_triangle(bvh, triangles, rays, 1.5, &hits);
    EXPECT_GT(hits, 4000);
}

// Flat boxes, each side of them in one plane, met at an angle by rays from
// that plane's zero: the distances to a box's two sides are then the same
// but for their roundings, which must not part them. Triangles flat in an
// axis plane, on exact floats, their rays aimed at their corners, their
// edges and inside them.
TEST(Bvh, FlatBoxesMetAtAnAngle) {
    std::mt19937_64 rng(13);
    std::uniform_int_distribution<int> grid(1, 255);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<Triangle> triangles;
    for (int i = 0; i < 300; ++i) {
        const int axis = i % 3;
        Vec3 p[3];
        for (Vec3& corner : p) {
            corner = {grid(rng) / 256.0, grid(rng) / 256.0, grid(rng) / 256.0};
        }
        p[1][axis] = p[2][axis] = p[0][axis];
        triangles.push_back(triangle(p[0], p[1], p[2]));
    }
    const Bvh bvh = build_bvh(triangles);
    std::vector<Ray> rays;
    for (int i = 0; i < 9000; ++i) {
        const uint32_t t = static_cast<uint32_t>(rng() % triangles.size());
        const Vec3* p = triangles[t].p;
        // At a corner, on an edge or inside: where the box's other sides
        // meet the hit too.
        double u = i % 3 == 0 ? 0.0 : unit(rng), v = i % 3 == 2 ? unit(rng) : 0.0;
        if (u + v > 1.0) {
            u = 1.0 - u;
            v = 1.0 - v;
        }
        const Vec3 target = p[0] + (p[1] - p[0]) * u + (p[2] - p[0]) * v;
        Vec3 origin{unit(rng) * 3.0 - 1.0, unit(rng) * 3.0 - 1.0, unit(rng) * 3.0 - 1.0};
        origin[t % 3] = 0.0;
        // From the world's zero too, where a float origin is exact and only
        // the widening stands between the roundings and a lost hit.
        if (i % 2 == 0) {
            origin = {0.0, 0.0, 0.0};
        }
        rays.push_back({origin, normalize(target - origin)});
    }
    int hits = 0;
    compare_with_every_triangle(bvh, triangles, rays, 1e30, &hits);
    // Most rays are aimed inside a triangle, the rest at its edges.
    EXPECT_GT(hits, 2 * 0.9 * rays.size());
}

// Rays through the edges and corners that a mesh's triangles share: the
// nearest of the two or more triangles there, each time the same one.
TEST(Bvh, RaysThroughSharedEdgesAsTestingEveryTriangle) {
    constexpr int n = 12;
    std::mt19937_64 rng(9);
    std::uniform_real_distribution<double> jitter(-0.3, 0.3);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<Vec3> corners;
    for (int j = 0; j <= n; ++j) {
        for (int i = 0; i <= n; ++i) {
            corners.push_back({(i + jitter(rng)) / n, (j + jitter(rng)) / n, 0.2 * jitter(rng)});
        }
    }
    const auto corner = [&](int i, int j) { return corners[j * (n + 1) + i]; };
    const std::vector<Triangle> triangles = grid_mesh(corners, n);
    const Bvh bvh = build_bvh(triangles);
    std::vector<Ray> rays;
    for (int j = 1; j < n; ++j) {
        for (int i = 1; i < n; ++i) {
            const Vec3 c = corner(i, j);
            for (const Vec3 to : {corner(i + 1, j), corner(i + 1, j + 1), corner(i, j + 1)}) {
                for (int k = 0; k < 12; ++k) {
                    const Vec3 target = c + (to - c) * (k == 0 ? 0.0 : unit(rng));
                    const Vec3 origin{unit(rng) * 2 - 0.5, unit(rng) * 2 - 0.5,
                                      k % 2 == 0 ? 2.0 + unit(rng) : -1.0 - unit(rng)};
                    rays.push_back({origin, normalize(target - origin)});
                }
            }
        }
    }
    int hits = 0;
    compare_with_every_triangle(bvh, triangles, rays, 1e30, &hits);
    // Nearly all of them hit (counted for both ranges): a ray grazing a fold
    // may rightly pass.
    EXPECT_GT(hits, 2 * 0.99 * rays.size());
}

// A leaf of more triangles than a wide node's child reference holds (the
// builder makes none so long) is laid out as a node of leaves and still
// finds every hit.
TEST(Bvh, LongLeafLaidOutAsNodesOfLeaves) {
    std::mt19937_64 rng(31);
    const std::vector<Triangle> triangles = random_triangles(&rng, 150);
    Bvh bvh = build_bvh(triangles);
    BvhNode root = bvh.nodes[0];
    root.count = static_cast<uint16_t>(triangles.size());
    root.first = 0;
    bvh.nodes.assign(1, root);
    bvh.order.clear();
    bvh.corners.clear();
    for (uint32_t t = 0; t < triangles.size(); ++t) {
        bvh.order.push_back(t);
        bvh.corners.push_back(triangle_corners(triangles[t]));
    }
    lay_out_wide(&bvh);
    ASSERT_FALSE(bvh.wide.empty());
    int hits = 0;
    compare_with_every_triangle(bvh, triangles, random_rays(&rng, triangles, 2000), 1.5, &hits);
    EXPECT_GT(hits, 1500);
}

// A ray of NaN, as a photon sent on from a degenerate normal would be,
// meets nothing and the walk ends: every box comparison with a NaN passes
// the box, unused lanes among them, which must lead nowhere.
TEST(Bvh, RayOfNanMeetsNothing) {
    std::mt19937_64 rng(37);
    const double nan = std::nan("");
    // Trees of 2 and 3 triangles (a leaf for a root, one node) and a deep one.
    const std::vector<Triangle> pool = random_triangles(&rng, 2000);
    for (const size_t count : {size_t{2}, size_t{3}, pool.size()}) {
        const std::vector<Triangle> triangles(pool.begin(),
                                              pool.begin() + static_cast<std::ptrdiff_t>(count));
        const Bvh bvh = build_bvh(triangles);
        for (const Ray& ray :
             {Ray{{nan, 0.5, 0.5}, {0, 0, 1}}, Ray{{0.5, 0.5, -1}, {nan, nan, nan}},
              Ray{{0.5, 0.5, -1}, {0, nan, 1}}}) {
            Hit hit;
            EXPECT_FALSE(nearest_hit(bvh, ray, 1e-9, 1e30, &hit)) << count;
            EXPECT_FALSE(any_hit(bvh, ray, 1e-9, 1e30)) << count;
        }
    }
}

TEST(Bvh, NoTrianglesNoHit) {
    const std::vector<Triangle> none;
    const Bvh bvh = build_bvh(none);
    Hit hit;
    EXPECT_FALSE(nearest_hit(bvh, {{0, 0, 0}, {0, 0, 1}}, 0.0, 1e30, &hit));
    EXPECT_FALSE(any_hit(bvh, {{0, 0, 0}, {0, 0, 1}}, 0.0, 1e30));
}

// A square of 2 x n x n triangles. Rays aimed at its inner corners and its
// edges, where the triangles meet, must hit one of them: a test that leaves
// cracks lets photons through closed glass. Two meshes: one with jittered
// corners, slanted, met by slanted rays that are steeper than any face (a
// ray that grazes a fold may rightly pass); one flat on a grid of exact
// binary fractions, met by rays straight down exactly on its edges, where
// the edge functions are exactly 0.
TEST(RayTriangle, NoCracksWhereTrianglesMeet) {
    constexpr int n = 8;
    for (const bool exact : {false, true}) {
        std::mt19937_64 rng(3);
        std::uniform_real_distribution<double> jitter(-0.3, 0.3);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        std::vector<Vec3> corners;
        for (int j = 0; j <= n; ++j) {
            for (int i = 0; i <= n; ++i) {
                const bool inner = !exact && i > 0 && i < n && j > 0 && j < n;
                corners.push_back({(i + (inner ? jitter(rng) : 0.0)) / n,
                                   (j + (inner ? jitter(rng) : 0.0)) / n,
                                   exact ? 0.0 : 0.1 * (i + j) / n});
            }
        }
        const auto corner = [&](int i, int j) { return corners[j * (n + 1) + i]; };
        const Bvh bvh = build_bvh(grid_mesh(corners, n));
        int misses = 0, rays = 0;
        for (int j = 1; j < n; ++j) {
            for (int i = 1; i < n; ++i) {
                // The shared corner, and points on the three edges from it.
                const Vec3 c = corner(i, j);
                for (const Vec3 to : {corner(i + 1, j), corner(i + 1, j + 1), corner(i, j + 1)}) {
                    for (int k = 0; k < 200; ++k) {
                        const double along = k == 0 ? 0.0 : exact ? (k % 32) / 32.0 : unit(rng);
                        const Vec3 target = c + (to - c) * along;
                        const Vec3 origin =
                            exact ? target + Vec3{0, 0, k % 2 == 0 ? 1.0 : -1.0}
                                  : Vec3{unit(rng) * 2 - 0.5, unit(rng) * 2 - 0.5,
                                         k % 2 == 0 ? 2.0 + unit(rng) : -1.0 - unit(rng)};
                        Hit hit;
                        if (!nearest_hit(bvh, {origin, normalize(target - origin)}, 0.0, 1e30,
                                         &hit)) {
                            ++misses;
                        }
                        ++rays;
                    }
                }
            }
        }
        EXPECT_EQ(misses, 0) << "of " << rays << (exact ? " rays on the exact grid" : " rays");
    }
}

// Figures worked by hand for the triangle (0,0,0), (1,0,0), (0,1,0).
TEST(RayTriangle, DistanceAndWeightsOnEitherFace) {
    const Triangle t = triangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    struct Case {
        Ray ray;
        double t_min, t_max;
        bool hit;
        double distance, u, v;
    };
    const Case cases[] = {
        {{{0.25, 0.5, 2}, {0, 0, -1}}, 0, 10, true, 2.0, 0.25, 0.5},        // from the front
        {{{0.25, 0.5, -3}, {0, 0, 1}}, 0, 10, true, 3.0, 0.25, 0.5},        // from behind
        {{{0.25, 0.5, 2}, {0, 0, -1}}, 2.5, 10, false, 0, 0, 0},            // before t_min
        {{{0.25, 0.5, 2}, {0, 0, -1}}, 0, 1.5, false, 0, 0, 0},             // past t_max
        {{{0.75, 0.5, 2}, {0, 0, -1}}, 0, 10, false, 0, 0, 0},              // beside it
        {{{0.25, 0.5, 0}, {1, 0, 0}}, -10, 10, false, 0, 0, 0},             // edge-on
        {{{0.0, 0.0, 1}, {0.6, 0.0, -0.8}}, 0, 10, true, 1.25, 0.75, 0.0},  // slanted, on an
                                                                            // edge
    };
    for (const Case& c : cases) {
        Hit hit;
        ASSERT_EQ(intersect_triangle(t, c.ray, c.t_min, c.t_max, &hit), c.hit);
        if (c.hit) {
            EXPECT_NEAR(hit.distance, c.distance, 1e-15);
            EXPECT_NEAR(hit.u, c.u, 1e-15);
            EXPECT_NEAR(hit.v, c.v, 1e-15);
        }
    }
}

TEST(TriangleNormals, FaceByWindingShadingInterpolated) {
    Triangle t = triangle({0, 0, 0}, {0, 1, 0}, {1, 0, 0});
    const Vec3 face = face_normal(t);
    EXPECT_EQ(face.z, -1.0);  // clockwise seen from +z
    t.n[0] = {1, 0, 0};
    t.n[1] = {0, 1, 0};
    t.n[2] = {0, 0, 1};
    const Vec3 mid = shading_normal(t, Hit{1.0, 0, 0.5, 0.5});
    EXPECT_NEAR(mid.x, 0.0, 1e-15);
    EXPECT_NEAR(mid.y, std::sqrt(0.5), 1e-15);
    EXPECT_NEAR(mid.z, std::sqrt(0.5), 1e-15);
    const Vec3 centre = shading_normal(t, Hit{1.0, 0, 1.0 / 3, 1.0 / 3});
    EXPECT_NEAR(centre.x, std::sqrt(1.0 / 3), 1e-15);
    // Opposite corner normals cancel: the face's normal stands in.
    t.n[1] = {-1, 0, 0};
    const Vec3 cancelled = shading_normal(t, Hit{1.0, 0, 0.5, 0.0});
    EXPECT_EQ(cancelled.z, -1.0);
}

}  // namespace
