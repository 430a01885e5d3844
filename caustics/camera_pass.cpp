// SPDX-License-Identifier: Apache-2.0
#include "caustics/camera_pass.h"

#include <algorithm>
#include <cmath>

#include "caustics/bounds3.h"
#include "caustics/direct_light.h"
#include "caustics/portable_trig.h"
#include "caustics/snell.h"
#include "glass/angle.h"

namespace {

// Rays leave a surface this share of the scene's size off it, so that they do
// not meet it again where they start.
constexpr double kOffsetShare = 1e-6;
// The room's walls, where eye rays leave the scene, are darker than a white
// table, so that the table's edge shows.
constexpr double kRoomBackground = 0.3;
// Gather points are worked in runs of this many, taken by the threads in turn.
constexpr size_t kPointsPerItem = 4096;

void store(float out[3], Vec3 v) {
    out[0] = static_cast<float>(v.x);
    out[1] = static_cast<float>(v.y);
    out[2] = static_cast<float>(v.z);
}
Vec3 load(const float in[3]) {
    return {in[0], in[1], in[2]};
}

double scene_size(const Scene& scene) {
    Bounds3 box;
    for (const Triangle& triangle : scene.triangles) {
        for (const Vec3& p : triangle.p) {
            box.grow(p);
        }
    }
    return scene.triangles.empty() ? 1.0 : length(box.diagonal());
}

// The fraction of unpolarised light a dielectric surface reflects, for a ray
// at cos_i to the normal going from index n_i to n_t (ratio eta = n_i / n_t)
// and refracted to cos_t.
double fresnel_reflectance(double cos_i, double cos_t, double eta) {
    const double r_s = (eta * cos_i - cos_t) / (eta * cos_i + cos_t);
    const double r_p = (cos_i - eta * cos_t) / (cos_i + eta * cos_t);
    return 0.5 * (r_s * r_s + r_p * r_p);
}

// One pixel's eye rays, followed through the glass to the receivers.
struct EyeRays {
    const CameraScene& camera;
    double offset;
    uint32_t pixel;
    Rgb direct{0.0, 0.0, 0.0};
    Rgb room{0.0, 0.0, 0.0};
    std::vector<CausticPoint>* points;

    void follow(const Ray& ray, const Rgb& throughput, int glass_hits) {
        const Scene& scene = *camera.scene;
        Hit hit;
        if (!nearest_hit(*camera.bvh, scene.triangles, ray, 0.0, INFINITY, &hit)) {
            room += throughput * kRoomBackground;
            return;
        }
        const Triangle& triangle = scene.triangles[hit.triangle];
        const Material& material = scene.materials[triangle.material];
        const Vec3 point = ray.origin + ray.direction * hit.distance;
        // Both normals turned to the side the ray comes from.
        const bool from_front = dot(ray.direction, face_normal(triangle)) < 0.0;
        Vec3 normal = shading_normal(triangle, hit);
        if (from_front != (dot(ray.direction, normal) < 0.0)) {
            normal = face_normal(triangle);
        }
        if (!from_front) {
            normal = -normal;
        }
        if (!material.glass) {
            room += throughput * material.base_colour;
            const Rgb weight = throughput * (material.base_colour * (1.0 / kPi));
            direct += weight * direct_irradiance(scene, *camera.bvh, point, normal, offset);
            CausticPoint caustic{};
            store(caustic.position, point);
            store(caustic.normal, normal);
            store(caustic.weight, {weight.r, weight.g, weight.b});
            caustic.pixel = pixel;
            points->push_back(caustic);
            return;
        }
        if (glass_hits >= kMaxGlassHitsSeen) {
            return;
        }
        // Into the glass from its front, out of it from its back.
        const double index = camera.glass_index[triangle.material];
        const double eta = from_front ? 1.0 / index : index;
        const double cos_i = -dot(ray.direction, normal);
        Vec3 refracted;
        double reflected = 1.0;  // all of it, on total internal reflection
        if (refract_direction(ray.direction, normal, eta, &refracted)) {
            reflected = fresnel_reflectance(cos_i, -dot(refracted, normal), eta);
            const Rgb through = throughput * (1.0 - reflected);
            if (largest(through) >= kLeastThroughput) {
                follow({point - normal * offset, normalize(refracted)}, through, glass_hits + 1);
            }
        }
        const Rgb mirrored = throughput * reflected;
        if (largest(mirrored) >= kLeastThroughput) {
            const Vec3 mirror = ray.direction + normal * (2.0 * cos_i);
            follow({point + normal * offset, normalize(mirror)}, mirrored, glass_hits + 1);
        }
    }
};

}  // namespace

CameraView trace_camera_view(const CameraScene& camera, const CameraSettings& settings) {
    const Scene& scene = *camera.scene;
    const size_t pixels =
        static_cast<size_t>(settings.width) * static_cast<size_t>(settings.height);
    CameraView view{settings.width,
                    settings.height,
                    std::vector<Rgb>(pixels, Rgb{0.0, 0.0, 0.0}),
                    std::vector<Rgb>(pixels, Rgb{0.0, 0.0, 0.0}),
                    {},
                    0};
    const double offset = kOffsetShare * scene_size(scene);
    const Camera& eye = scene.camera;
    const Vec3 right = normalize(cross(eye.forward, eye.up));
    const double half_height = portable_tan(eye.yfov / 2.0);
    const double half_width = half_height * settings.width / settings.height;
    const int across = std::max(1, settings.rays_across);
    const Rgb share = {1.0 / (across * across), 1.0 / (across * across), 1.0 / (across * across)};

    // Each row's points in a list of its own, joined in row order at the end.
    std::vector<std::vector<CausticPoint>> rows(static_cast<size_t>(settings.height));
    for_each_item(
        static_cast<uint64_t>(settings.height), settings.threads,
        [&](uint64_t y) {
            std::vector<CausticPoint>* points = &rows[y];
            for (int x = 0; x < settings.width; ++x) {
                const uint32_t pixel = static_cast<uint32_t>(y * settings.width + x);
                EyeRays rays{camera, offset, pixel, {0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}, points};
                for (int j = 0; j < across; ++j) {
                    for (int i = 0; i < across; ++i) {
                        const double u = (x + (i + 0.5) / across) / settings.width;
                        const double v = (y + (j + 0.5) / across) / settings.height;
                        const Vec3 direction =
                            normalize(eye.forward + right * ((2.0 * u - 1.0) * half_width) +
                                      eye.up * ((1.0 - 2.0 * v) * half_height));
                        rays.follow({eye.position, direction}, share, 0);
                    }
                }
                view.direct[pixel] = rays.direct;
                view.room[pixel] = rays.room;
            }
        },
        settings.progress);
    size_t total = 0;
    for (const auto& row : rows) {
        total += row.size();
    }
    view.points.reserve(total);
    for (auto& row : rows) {
        view.points.insert(view.points.end(), row.begin(), row.end());
        std::vector<CausticPoint>().swap(row);
    }
    return view;
}

void gather_pass(CameraView* view, const PhotonMap& photons, const GatherReach& first,
                 unsigned threads, const ItemProgress& progress) {
    const int pass = ++view->passes;
    const uint64_t items = (view->points.size() + kPointsPerItem - 1) / kPointsPerItem;
    for_each_item(
        items, threads,
        [&](uint64_t item) {
            const size_t begin = item * kPointsPerItem;
            const size_t end = std::min(view->points.size(), begin + kPointsPerItem);
            for (size_t k = begin; k < end; ++k) {
                CausticPoint& point = view->points[k];
                const GatherReach reach =
                    pass == 1 ? first : GatherReach{static_cast<double>(point.radius), 0};
                const GatheredLight light =
                    gather_irradiance(photons, {load(point.position), load(point.normal)}, reach);
                point.irradiance[0] += static_cast<float>(light.irradiance.r);
                point.irradiance[1] += static_cast<float>(light.irradiance.g);
                point.irradiance[2] += static_cast<float>(light.irradiance.b);
                point.radius = static_cast<float>(next_pass_radius(light.radius, pass));
            }
        },
        progress);
}

std::vector<Rgb> caustic_radiance(const CameraView& view) {
    std::vector<Rgb> radiance(view.direct.size(), Rgb{0.0, 0.0, 0.0});
    if (view.passes == 0) {
        return radiance;
    }
    const double mean = 1.0 / view.passes;
    for (const CausticPoint& point : view.points) {
        Rgb& pixel = radiance[point.pixel];
        pixel.r += static_cast<double>(point.weight[0]) * point.irradiance[0] * mean;
        pixel.g += static_cast<double>(point.weight[1]) * point.irradiance[1] * mean;
        pixel.b += static_cast<double>(point.weight[2]) * point.irradiance[2] * mean;
    }
    return radiance;
}

std::vector<Rgb> view_radiance(const CameraView& view, double room_light) {
    std::vector<Rgb> radiance = caustic_radiance(view);
    for (size_t k = 0; k < radiance.size(); ++k) {
        radiance[k] += view.direct[k];
        radiance[k] += view.room[k] * room_light;
    }
    return radiance;
}
