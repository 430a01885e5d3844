// SPDX-License-Identifier: Apache-2.0
#include "caustics/photon_map.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <nanoflann.hpp>

#include "glass/angle.h"

namespace {

// A photon counts when its receiver's normal is within about 37 degrees of
// the point's (a curved receiver turns across the radius) and it lies within
// this fraction of the radius of the point's plane.
constexpr double kLeastNormalCosine = 0.8;
constexpr double kPlaneThickness = 0.2;

// How nanoflann reads the photons' positions.
struct PhotonPositions {
    const std::vector<StoredPhoton>* photons;
    size_t kdtree_get_point_count() const { return photons->size(); }
    float kdtree_get_pt(size_t i, size_t dimension) const {
        return (*photons)[i].position[dimension];
    }
    template <class Box>
    bool kdtree_get_bbox(Box&) const {
        return false;
    }
};

using PhotonTree =
    nanoflann::KDTreeSingleIndexAdaptor<nanoflann::L2_Simple_Adaptor<float, PhotonPositions>,
                                        PhotonPositions, 3, uint32_t>;

}  // namespace

// Up to 32 photons a leaf of the tree: its nodes then take about 3 bytes a
// photon beside the 24 of the record and the 4 of the tree's index, where 16
// took about 6, and a gather is as fast (the photons found do not depend on
// it).
constexpr size_t kLeafPhotons = 32;

// The tree keeps the address of the photons, which therefore live beside it
// and never move.
struct PhotonIndex {
    std::vector<StoredPhoton> photons;
    PhotonPositions positions;
    PhotonTree tree;
    explicit PhotonIndex(std::vector<StoredPhoton> stored)
        : photons(std::move(stored)),
          positions{&photons},
          tree(3, positions, nanoflann::KDTreeSingleIndexAdaptorParams(kLeafPhotons)) {}
};

uint64_t photon_map_bytes(uint64_t photons) {
    return 32 * photons;
}

PhotonMap build_photon_map(std::vector<StoredPhoton> photons) {
    PhotonMap map;
    if (!photons.empty()) {
        map.index = std::make_shared<const PhotonIndex>(std::move(photons));
    }
    return map;
}

bool photon_counts(const StoredPhoton& photon, const GatherPoint& point, double radius) {
    if (dot(photon_incoming(photon), point.normal) >= 0.0) {
        return false;
    }
    if (std::fabs(dot(photon_normal(photon), point.normal)) < kLeastNormalCosine) {
        return false;
    }
    return std::fabs(dot(photon_position(photon) - point.position, point.normal)) <=
           kPlaneThickness * radius;
}

namespace {

// nanoflann's result set, summing each photon's share as the search meets it
// rather than listing them.
struct KernelSum {
    const PhotonIndex& index;
    const GatherPoint& point;
    double radius;
    double r_sq;
    double scale;     // the kernel's: 2 / (pi r^2)
    float search_sq;  // what the tree searches within
    GatheredLight light;

    // The tree's interface: every photon within search_sq is wanted.
    bool full() const { return true; }
    float worstDist() const { return search_sq; }
    bool addPoint(float, uint32_t i) {
        const StoredPhoton& photon = index.photons[i];
        const Vec3 offset = photon_position(photon) - point.position;
        const double d_sq = dot(offset, offset);
        if (d_sq < r_sq && photon_counts(photon, point, radius)) {
            // The Epanechnikov kernel on the disc: 2 / (pi r^2) (1 - d^2 / r^2),
            // whose integral over the disc is 1.
            light.irradiance += photon_power(photon) * (scale * (1.0 - d_sq / r_sq));
            ++light.photons;
        }
        return true;
    }
};

}  // namespace

double nearest_photons_radius(const PhotonMap& map, Vec3 point, unsigned k, double reach) {
    constexpr unsigned kMostNearest = 256;
    if (map.index == nullptr || k == 0 || k > kMostNearest || !(reach > 0.0)) {
        return reach;
    }
    const float query[3] = {static_cast<float>(point.x), static_cast<float>(point.y),
                            static_cast<float>(point.z)};
    // On the stack, so that threads share no allocator; the search starts
    // with the reach for the k-th's distance, so that it never looks beyond.
    uint32_t found[kMostNearest];
    float distances_sq[kMostNearest];
    nanoflann::KNNResultSet<float, uint32_t> nearest(k);
    nearest.init(found, distances_sq);
    distances_sq[k - 1] = static_cast<float>(reach * reach);
    map.index->tree.findNeighbors(nearest, query, nanoflann::SearchParams());
    if (!nearest.full()) {
        return reach;
    }
    return std::fmin(reach, std::sqrt(static_cast<double>(distances_sq[k - 1])));
}

GatheredLight gather_irradiance(const PhotonMap& map, const GatherPoint& point, double radius) {
    if (map.index == nullptr || !(radius > 0.0)) {
        return {{0.0, 0.0, 0.0}, 0};
    }
    const float query[3] = {static_cast<float>(point.position.x),
                            static_cast<float>(point.position.y),
                            static_cast<float>(point.position.z)};
    // Searched a little wider than the radius, so that float rounding drops
    // no photon: the exact distance decides.
    const double r_sq = radius * radius;
    KernelSum sum{*map.index,
                  point,
                  radius,
                  r_sq,
                  2.0 / (kPi * r_sq),
                  static_cast<float>(r_sq * 1.0001),
                  {{0.0, 0.0, 0.0}, 0}};
    map.index->tree.findNeighbors(sum, query, nanoflann::SearchParams(32, 0.0f, false));
    return sum.light;
}
