// SPDX-License-Identifier: Apache-2.0
#include "caustics/eye_paths.h"

#include <cmath>

#include "caustics/direct_light.h"
#include "caustics/glass_filter.h"
#include "caustics/receiver_colour.h"
#include "caustics/snell.h"
#include "caustics/stored_photon.h"
#include "glass/angle.h"

namespace {

// The room's walls, where eye rays leave the scene, are darker than a white
// table, so that the table's edge shows.
constexpr double kRoomBackground = 0.3;

void store(float out[3], Vec3 v) {
    out[0] = static_cast<float>(v.x);
    out[1] = static_cast<float>(v.y);
    out[2] = static_cast<float>(v.z);
}

// The fraction of unpolarised light a dielectric surface reflects, for a ray
// at cos_i to the normal going from index n_i to n_t (ratio eta = n_i / n_t)
// and refracted to cos_t.
double fresnel_reflectance(double cos_i, double cos_t, double eta) {
    const double r_s = (eta * cos_i - cos_t) / (eta * cos_i + cos_t);
    const double r_p = (cos_i - eta * cos_t) / (cos_i + eta * cos_t);
    return 0.5 * (r_s * r_s + r_p * r_p);
}

struct EyePath {
    const RenderContext& context;
    uint32_t pixel;
    EyeSight* sight;
    std::vector<VisiblePoint>* points;

    // `medium`: the glass the ray travels inside, or null.
    void follow(const Ray& ray, Rgb throughput, int glass_hits, const Material* medium) {
        const Scene& scene = *context.scene;
        Hit hit;
        if (!nearest_hit(context.bvh, ray, 0.0, INFINITY, &hit)) {
            if (sight != nullptr) {
                sight->room += throughput * kRoomBackground;
            }
            return;
        }
        if (medium != nullptr) {
            throughput = throughput * volume_transmittance(*medium, hit.distance);
        }
        const Triangle& triangle = scene.triangles[hit.triangle];
        const Material& material = scene.materials[triangle.material];
        const Vec3 point = ray.origin + ray.direction * hit.distance;
        // Both normals turned to the side the ray comes from.
        const Vec3& face = context.face_normals[hit.triangle];
        const bool from_front = dot(ray.direction, face) < 0.0;
        Vec3 normal = shading_normal(triangle, hit);
        if (from_front != (dot(ray.direction, normal) < 0.0)) {
            normal = face;
        }
        if (!from_front) {
            normal = -normal;
        }
        if (!material.glass) {
            const Rgb colour = receiver_colour(scene, hit);
            const Rgb weight = throughput * (colour * (1.0 / kPi));
            if (sight != nullptr) {
                sight->room += throughput * colour;
                sight->direct += weight * direct_irradiance(scene, context.bvh, point, normal,
                                                            context.ray_offset);
            }
            if (points != nullptr) {
                VisiblePoint visible{};
                store(visible.position, point);
                encode_unit(normal, visible.normal);
                store(visible.weight, {weight.r, weight.g, weight.b});
                visible.pixel = pixel;
                points->push_back(visible);
            }
            return;
        }
        if (glass_hits >= kMaxGlassHitsSeen) {
            return;
        }
        // Into the glass from its front, out of it from its back.
        const double index = context.glass->seen_index[triangle.material];
        const double eta = from_front ? 1.0 / index : index;
        const double cos_i = -dot(ray.direction, normal);
        Vec3 refracted;
        double reflected = 1.0;  // all of it, on total internal reflection
        if (refract_direction(ray.direction, normal, eta, &refracted)) {
            reflected = fresnel_reflectance(cos_i, -dot(refracted, normal), eta);
            // Tinted by the glass at each passage, as the photons are.
            const Rgb through = throughput * (1.0 - reflected) * material.base_colour;
            if (largest(through) >= kLeastThroughput) {
                follow(spawn_ray(context, point, normal, normalize(refracted)), through,
                       glass_hits + 1, from_front ? &material : nullptr);
            }
        }
        const Rgb mirrored = throughput * reflected;
        if (largest(mirrored) >= kLeastThroughput) {
            const Vec3 mirror = ray.direction + normal * (2.0 * cos_i);
            follow(spawn_ray(context, point, normal, normalize(mirror)), mirrored, glass_hits + 1,
                   medium);
        }
    }
};

}  // namespace

Vec3 point_position(const VisiblePoint& point) {
    return {point.position[0], point.position[1], point.position[2]};
}

Vec3 point_normal(const VisiblePoint& point) {
    return decode_unit(point.normal);
}

void follow_eye_path(const RenderContext& context, const Ray& ray, const Rgb& throughput,
                     uint32_t pixel, EyeSight* sight, std::vector<VisiblePoint>* points) {
    EyePath{context, pixel, sight, points}.follow(ray, throughput, 0, nullptr);
}
