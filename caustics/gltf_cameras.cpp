// SPDX-License-Identifier: Apache-2.0
// A perspective or orthographic camera, checked and placed.
#include "caustics/gltf_cameras.h"

#include <cmath>
#include <string>
#include <utility>

#include "caustics/gltf_refusal.h"
#include "glass/angle.h"

// Checks one camera's projection numbers, then places it by its node's world transform. The
// orthographic and the perspective branch each refuse what they cannot use and fill in their own
// fields; a negative magnification is kept and only reported through the note. Both then share the
// last step, which turns the transformed axes into a position and two perpendicular unit vectors.
Camera camera_from(const tinygltf::Camera& c, int index, const Mat4& world, std::string* note) {
    std::string name = "camera " + std::to_string(index);
    Camera out;
    out.index = index;
    out.name = c.name.empty() ? name : c.name;
    note->clear();
    if (c.type == "orthographic") {
        const tinygltf::OrthographicCamera& o = c.orthographic;
        // glTF 2.0 forbids a magnification of 0 and advises against a
        // negative one, which its projection matrix takes as a mirror.
        const std::pair<const char*, double> mags[] = {{"xmag", o.xmag}, {"ymag", o.ymag}};
        for (const auto& [key, mag] : mags) {
            if (mag == 0.0)
                refuse(name + " has " + key + " 0, which glTF 2.0 forbids");
            if (!std::isfinite(mag))
                refuse(name + " has " + key + " " + shortest(mag) +
                       ", which is not a finite number");
        }
        const bool across = o.xmag < 0.0, down = o.ymag < 0.0;
        if (across || down)
            *note = name + " has a negative " +
                    (across && down ? "xmag and ymag"
                     : across       ? "xmag"
                                    : "ymag") +
                    ", which glTF 2.0 advises against: its view is mirrored " +
                    (across && down ? "left to right and top to bottom"
                     : across       ? "left to right"
                                    : "top to bottom") +
                    ", as its projection has it";
        out.orthographic = true;
        out.xmag = o.xmag;
        out.ymag = o.ymag;
    } else {
        const tinygltf::PerspectiveCamera& p = c.perspective;
        // Written as a negated comparison so that a NaN, for which every comparison is false, is
        // refused too.
        if (!(p.yfov > 0.0 && p.yfov < kPi))
            refuse(name + " has yfov " + shortest(p.yfov) + ", not a number between 0 and pi");
        // 0 passes and is handed on: tinygltf leaves the ratio at 0 when the file gives none.
        if (!(p.aspectRatio >= 0.0) || !std::isfinite(p.aspectRatio))
            refuse(name + " has aspectRatio " + shortest(p.aspectRatio) +
                   ", not a positive number");
        out.yfov = p.yfov;
        out.aspect_ratio = p.aspectRatio;
    }
    out.position = transform_point(world, {0, 0, 0});
    Vec3 forward = transform_direction(world, {0, 0, -1});
    Vec3 up = transform_direction(world, {0, 1, 0});
    // A node's scale or shear can tilt up towards forward, so the part along forward is taken off:
    // forward (0, 0, -1) and up (0, 1, -1) give (0, 1, 0). If forward is zero this divides by
    // zero, and the test below refuses the result.
    Vec3 upright = up - forward * (dot(up, forward) / dot(forward, forward));
    double f = length(forward), u = length(upright);
    // The limit on u is relative to f, so the node's scale does not sway it; it refuses an up that
    // is all but parallel to forward. It must come before the divisions by f and u.
    if (!finite(out.position) || !(f > 0.0) || !std::isfinite(f) || !(u > 1e-12 * f) ||
        !std::isfinite(u))
        refuse(name + "'s node gives it no position or no direction to look in");
    out.forward = forward * (1.0 / f);
    out.up = upright * (1.0 / u);
    return out;
}
