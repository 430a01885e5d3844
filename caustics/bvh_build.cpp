// SPDX-License-Identifier: Apache-2.0
// Building the hierarchy: the surface-area heuristic over the triangles'
// boxes, with spatial splits where large triangles overlap the rest, the
// nodes' boxes rounded outwards to floats.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "caustics/bounds3.h"
#include "caustics/bvh.h"
#include "caustics/ray_triangle.h"
#include "caustics/round_to_float.h"

namespace {

// Binned surface-area heuristic: the cost of an inner node is one box test
// plus, for each child, its triangle count times its share of the parent's
// area (one triangle test each).
constexpr int kBins = 16;
constexpr double kTraversalCost = 1.0;
// When no split pays, a larger set is split anyway: at 4 rather than 8 a
// photon of the prism scene takes 4.6 % fewer instructions, of the others as
// many.
constexpr int kMaxLeafTriangles = 4;
// SAH splits can be lopsided; below this depth sets are halved instead, so no
// path from the root is longer than kBvhMaxDepth (at most 2^32 references).
constexpr int kSahDepth = kBvhMaxDepth - 32;

// Spatial splits: a triangle that straddles the plane is referenced on both
// sides, each reference boxed by its own part. They are tried only where the
// object split's children overlap by more than this share of the root's
// area, and they stop once the references reach kMaxReferences times the
// triangles, which bounds the tree's memory and the build's time.
constexpr int kSpatialBins = 16;
constexpr double kMinOverlap = 1e-3;
constexpr double kMaxReferences = 2.0;
// Nor are they tried in a node of at most two leaves' references: there they
// cost references and build time and changed no photon's path (the prism's
// tree 1.72 references a triangle, not 2, the same instructions a photon).
constexpr uint32_t kMinSpatialReferences = 2 * kMaxLeafTriangles;
static_assert(kBins <= kSpatialBins, "one sweep serves both kinds of split");

Bounds3 intersection(const Bounds3& a, const Bounds3& b) {
    Bounds3 box;
    for (int axis = 0; axis < 3; ++axis) {
        box.lower[axis] = std::max(a.lower[axis], b.lower[axis]);
        box.upper[axis] = std::min(a.upper[axis], b.upper[axis]);
        if (box.lower[axis] > box.upper[axis]) {
            return Bounds3{};
        }
    }
    return box;
}

Bounds3 united(Bounds3 a, const Bounds3& b) {
    a.grow(b);
    return a;
}

// The box of the triangle's part from `lo` to `hi` along an axis, kept
// inside `within`, which holds that part already; empty if there is none.
// The part's corners are the triangle's own between the planes and the points
// where its edges cross them. Such a point is off by a few roundings in the
// other coordinates, so the box is widened there by a margin far above them
// and far below a float's step: it holds every point of the part.
Bounds3 slab_part(const Triangle& triangle, int axis, double lo, double hi, const Bounds3& within) {
    Bounds3 box;
    double size = 0.0;
    for (int i = 0; i < 3; ++i) {
        const Vec3& a = triangle.p[i];
        const Vec3& b = triangle.p[(i + 1) % 3];
        size = std::max({size, std::fabs(a.x), std::fabs(a.y), std::fabs(a.z)});
        if (a[axis] >= lo && a[axis] <= hi) {
            box.grow(a);
        }
        for (const double at : {lo, hi}) {
            if ((a[axis] < at) != (b[axis] < at)) {
                Vec3 cut = a + (b - a) * ((at - a[axis]) / (b[axis] - a[axis]));
                cut[axis] = at;
                box.grow(cut);
            }
        }
    }
    if (box.empty()) {
        return box;
    }
    const double margin = size * 0x1p-40 + DBL_MIN;
    for (const int other : {(axis + 1) % 3, (axis + 2) % 3}) {
        box.lower[other] -= margin;
        box.upper[other] += margin;
    }
    return intersection(box, within);
}

// One place a triangle stands in the tree: the whole triangle, or its part
// on one side of the spatial splits above it.
struct Reference {
    Bounds3 box;  // holds every point of the triangle's part
    uint32_t triangle;
};

struct Split {
    int axis = -1;
    int bin = 0;  // references in the bins below go to the first child
    double cost = DBL_MAX;
    Bounds3 left, right;  // the children's boxes
};

struct Builder {
    const std::vector<Triangle>& triangles;
    double root_area = 0.0;
    uint64_t references_left = 0;  // spatial splits may add this many more
    Bvh bvh;

    // Builds the node for the references, `depth` levels below the root, and
    // returns its index. The references are used up.
    uint32_t build(std::vector<Reference> references, int depth);
};

// The bin of x along an axis of a box, of `bins` bins.
int bin_of(double x, int axis, const Bounds3& box, int bins) {
    const double lo = box.lower[axis];
    const double extent = box.upper[axis] - lo;
    return std::max(0, std::min(bins - 1, static_cast<int>((x - lo) / extent * bins)));
}

// The plane below bin `bin` along an axis of the box.
double bin_plane(int bin, int axis, const Bounds3& box) {
    const double lo = box.lower[axis];
    return lo + (box.upper[axis] - lo) * bin / kSpatialBins;
}

// The cheapest of the cuts between bins whose boxes and counts are given, on
// one axis; `best` is kept where no cut is cheaper. A cut leaves references
// from bins below it (entered) and from bins above it (left) on each side.
void sweep(int axis, const Bounds3* bin_boxes, const uint32_t* entered, const uint32_t* left,
           int bins, double parent_area, Split* best) {
    Bounds3 lower_box[kSpatialBins];
    uint32_t lower_count[kSpatialBins];
    Bounds3 box;
    uint32_t n = 0;
    for (int i = 0; i < bins - 1; ++i) {
        box.grow(bin_boxes[i]);
        n += entered[i];
        lower_box[i] = box;
        lower_count[i] = n;
    }
    box = Bounds3{};
    n = 0;
    for (int i = bins - 1; i > 0; --i) {
        box.grow(bin_boxes[i]);
        n += left[i];
        const uint32_t below = lower_count[i - 1];
        if (below == 0 || n == 0) {
            continue;
        }
        const double cost =
            kTraversalCost +
            (lower_box[i - 1].half_area() * below + box.half_area() * n) / parent_area;
        if (cost < best->cost) {
            *best = Split{axis, i, cost, lower_box[i - 1], box};
        }
    }
}

// The cheapest binned split of the references' centres, on any axis.
Split object_split(const std::vector<Reference>& references, const Bounds3& centre_box,
                   double parent_area) {
    Split best;
    for (int axis = 0; axis < 3; ++axis) {
        if (!(centre_box.upper[axis] > centre_box.lower[axis])) {
            continue;
        }
        Bounds3 bin_boxes[kBins];
        uint32_t bin_counts[kBins] = {};
        for (const Reference& r : references) {
            const int bin = bin_of(r.box.centre()[axis], axis, centre_box, kBins);
            bin_boxes[bin].grow(r.box);
            ++bin_counts[bin];
        }
        sweep(axis, bin_boxes, bin_counts, bin_counts, kBins, parent_area, &best);
    }
    return best;
}

// The reference's parts below and above the plane at `at` along an axis.
void split_reference(const Triangle& triangle, const Reference& r, int axis, double at,
                     Bounds3* below, Bounds3* above) {
    *below = slab_part(triangle, axis, r.box.lower[axis], at, r.box);
    *above = slab_part(triangle, axis, at, r.box.upper[axis], r.box);
}

// The cheapest split of the node's box by a plane between bins, each
// reference clipped to the bins it spans.
Split spatial_split(const Builder& b, const std::vector<Reference>& references, const Bounds3& box,
                    double parent_area) {
    Split best;
    for (int axis = 0; axis < 3; ++axis) {
        if (!(box.upper[axis] > box.lower[axis])) {
            continue;
        }
        Bounds3 bin_boxes[kSpatialBins];
        uint32_t entered[kSpatialBins] = {}, left[kSpatialBins] = {};
        for (const Reference& r : references) {
            const int first = bin_of(r.box.lower[axis], axis, box, kSpatialBins);
            const int last = bin_of(r.box.upper[axis], axis, box, kSpatialBins);
            if (first == last) {
                bin_boxes[first].grow(r.box);
            }
            for (int bin = first; bin <= last && first < last; ++bin) {
                const double lo = std::max(r.box.lower[axis], bin_plane(bin, axis, box));
                const double hi = std::min(r.box.upper[axis], bin_plane(bin + 1, axis, box));
                bin_boxes[bin].grow(slab_part(b.triangles[r.triangle], axis, lo, hi, r.box));
            }
            ++entered[first];
            ++left[last];
        }
        sweep(axis, bin_boxes, entered, left, kSpatialBins, parent_area, &best);
    }
    return best;
}

uint32_t Builder::build(std::vector<Reference> references, int depth) {
    Bounds3 box, centre_box;
    for (const Reference& r : references) {
        box.grow(r.box);
        centre_box.grow(r.box.centre());
    }
    const uint32_t count = static_cast<uint32_t>(references.size());
    const uint32_t index = static_cast<uint32_t>(bvh.nodes.size());
    BvhNode node{};
    for (int axis = 0; axis < 3; ++axis) {
        // The box's corners as floats that still hold it: rounded outwards.
        node.box[0][axis] = round_down(box.lower[axis]);
        node.box[1][axis] = round_up(box.upper[axis]);
    }
    node.count = static_cast<uint16_t>(count);  // a leaf's; an inner node's is set to 0 below
    bvh.nodes.push_back(node);
    const auto make_leaf = [&] {
        bvh.nodes[index].first = static_cast<uint32_t>(bvh.order.size());
        for (const Reference& r : references) {
            bvh.order.push_back(r.triangle);
        }
        return index;
    };
    if (count <= 1) {
        return make_leaf();
    }

    const double area = box.half_area();
    // Past kSahDepth, plain halving bounds the depth for the traversal's stack.
    const bool sah = area > 0.0 && depth < kSahDepth;
    Split split = sah ? object_split(references, centre_box, area) : Split{};
    bool spatial = false;
    if (sah && references_left > 0 && count > kMinSpatialReferences &&
        (split.axis < 0 ||
         intersection(split.left, split.right).half_area() > kMinOverlap * root_area)) {
        const Split cut = spatial_split(*this, references, box, area);
        if (cut.cost < split.cost) {
            split = cut;
            spatial = true;
        }
    }
    if (split.axis < 0 || !(split.cost < count || count > kMaxLeafTriangles)) {
        if (count <= kMaxLeafTriangles) {
            return make_leaf();
        }
        split = Split{};  // halved below
    }

    std::vector<Reference> below, above;
    if (split.axis >= 0 && !spatial) {
        // Parted in place, the lower side keeping the references' memory.
        const auto lower = [&](const Reference& r) {
            return bin_of(r.box.centre()[split.axis], split.axis, centre_box, kBins) < split.bin;
        };
        const auto middle = std::stable_partition(references.begin(), references.end(), lower);
        above.assign(middle, references.end());
        references.erase(middle, references.end());
        below = std::move(references);
    } else if (split.axis >= 0) {
        const int axis = split.axis;
        const double at = bin_plane(split.bin, axis, box);
        // Each straddling reference goes to one side whole where that costs
        // less than referencing it on both.
        const double left_area = split.left.half_area(), right_area = split.right.half_area();
        uint32_t left_count = 0, right_count = 0;
        for (const Reference& r : references) {
            left_count += bin_of(r.box.lower[axis], axis, box, kSpatialBins) < split.bin;
            right_count += bin_of(r.box.upper[axis], axis, box, kSpatialBins) >= split.bin;
        }
        for (const Reference& r : references) {
            const bool starts_below =
                bin_of(r.box.lower[axis], axis, box, kSpatialBins) < split.bin;
            const bool ends_above = bin_of(r.box.upper[axis], axis, box, kSpatialBins) >= split.bin;
            if (!ends_above) {
                below.push_back(r);
                continue;
            }
            if (!starts_below) {
                above.push_back(r);
                continue;
            }
            const double both = left_area * left_count + right_area * right_count;
            const double all_below =
                united(split.left, r.box).half_area() * left_count + right_area * (right_count - 1);
            const double all_above =
                left_area * (left_count - 1) + united(split.right, r.box).half_area() * right_count;
            Reference lower = r, upper = r;
            split_reference(triangles[r.triangle], r, axis, at, &lower.box, &upper.box);
            if (upper.box.empty() ||
                (!lower.box.empty() && all_below < std::min(both, all_above))) {
                below.push_back(r);
            } else if (lower.box.empty() || all_above < both) {
                above.push_back(r);
            } else if (references_left > 0) {
                below.push_back(lower);
                above.push_back(upper);
                --references_left;
            } else {
                below.push_back(r);
            }
        }
        if (below.empty() || above.empty()) {
            // Nothing was parted.
            below.clear();
            above.clear();
            split.axis = -1;
        }
    }
    if (split.axis < 0) {
        if (count <= kMaxLeafTriangles) {
            return make_leaf();
        }
        // All centres alike, or nothing parted: halve the set as it stands.
        above.assign(references.begin() + count / 2, references.end());
        references.resize(count / 2);
        below = std::move(references);
    }
    references = std::vector<Reference>{};
    bvh.nodes[index].count = 0;
    bvh.nodes[index].axis = static_cast<uint16_t>(std::max(split.axis, 0));
    build(std::move(below), depth + 1);
    const uint32_t second = build(std::move(above), depth + 1);
    bvh.nodes[index].first = second;
    return index;
}

}  // namespace

Bvh build_bvh(const std::vector<Triangle>& triangles) {
    Builder builder{triangles, 0.0, 0, {}};
    const uint32_t count = static_cast<uint32_t>(triangles.size());
    std::vector<Reference> references(count);
    Bounds3 scene;
    for (uint32_t t = 0; t < count; ++t) {
        for (const Vec3& p : triangles[t].p) {
            references[t].box.grow(p);
        }
        references[t].triangle = t;
        scene.grow(references[t].box);
    }
    if (count > 0) {
        builder.root_area = scene.half_area();
        builder.references_left = static_cast<uint64_t>(count * (kMaxReferences - 1.0));
        builder.bvh.nodes.reserve(2 * count);
        builder.bvh.order.reserve(count);
        builder.build(std::move(references), 0);
    }
    builder.bvh.corners.reserve(builder.bvh.order.size());
    for (const uint32_t t : builder.bvh.order) {
        builder.bvh.corners.push_back(triangle_corners(triangles[t]));
    }
    lay_out_wide(&builder.bvh);
    return std::move(builder.bvh);
}
