// SPDX-License-Identifier: Apache-2.0
#include "caustics/photon_map.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
// Of photons at one distance, the nearest k are the first by index, whatever
// order the search meets them in.
#define NANOFLANN_FIRST_MATCH
#include <nanoflann.hpp>

#include "glass/angle.h"

namespace {

// A photon counts when its receiver's normal is within about 37 degrees of
// the point's (a curved receiver turns across the radius) and it lies within
// this fraction of the radius of the point's plane.
constexpr double kLeastNormalCosine = 0.8;
constexpr double kPlaneThickness = 0.2;

// The radius shrinks as progressive photon mapping shrinks it: with 2/3 of
// each pass's photons kept, in effect, its estimate's bias and its noise
// both vanish as the passes go on.
constexpr double kKeptFraction = 2.0 / 3.0;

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

GatheredLight gather_irradiance(const PhotonMap& map, const GatherPoint& point,
                                const GatherReach& reach) {
    GatheredLight light{{0.0, 0.0, 0.0}, reach.radius, 0};
    if (map.index == nullptr || !(reach.radius > 0.0)) {
        return light;
    }
    const float query[3] = {static_cast<float>(point.position.x),
                            static_cast<float>(point.position.y),
                            static_cast<float>(point.position.z)};
    // Searched a little wider than the radius, so that float rounding drops
    // no photon: the exact distance below decides.
    const float search_sq = static_cast<float>(reach.radius * reach.radius * 1.0001);
    std::vector<uint32_t> found;
    if (reach.nearest > 0) {
        // The nearest k within the radius: the search starts with the
        // radius for the k-th's distance, so that it never looks beyond.
        std::vector<float> distances_sq(reach.nearest);
        found.resize(reach.nearest);
        nanoflann::KNNResultSet<float, uint32_t> nearest(reach.nearest);
        nearest.init(found.data(), distances_sq.data());
        distances_sq.back() = search_sq;
        map.index->tree.findNeighbors(nearest, query, nanoflann::SearchParams());
        found.resize(nearest.size());
        if (nearest.full()) {
            light.radius =
                std::fmin(reach.radius, std::sqrt(static_cast<double>(distances_sq.back())));
        }
    } else {
        std::vector<std::pair<uint32_t, float>> matches;
        map.index->tree.radiusSearch(query, search_sq, matches,
                                     nanoflann::SearchParams(32, 0.0f, false));
        for (const auto& match : matches) {
            found.push_back(match.first);
        }
    }

    // The Epanechnikov kernel on the disc: 2 / (pi r^2) (1 - d^2 / r^2),
    // whose integral over the disc is 1.
    const double r_sq = light.radius * light.radius;
    const double scale = 2.0 / (kPi * r_sq);
    for (const uint32_t i : found) {
        const StoredPhoton& photon = map.index->photons[i];
        const Vec3 offset = photon_position(photon) - point.position;
        const double d_sq = dot(offset, offset);
        if (d_sq >= r_sq || !photon_counts(photon, point, light.radius)) {
            continue;
        }
        const double weight = scale * (1.0 - d_sq / r_sq);
        light.irradiance += photon_power(photon) * weight;
        ++light.photons;
    }
    return light;
}

double next_pass_radius(double radius, int pass) {
    const double i = static_cast<double>(pass);
    return radius * std::sqrt((i + kKeptFraction) / (i + 1.0));
}
