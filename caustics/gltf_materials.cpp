// SPDX-License-Identifier: Apache-2.0
// A material's base colour and its glass: transmission, index, dispersion,
// volume and roughness.
#include "caustics/gltf_materials.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <string>

#include "caustics/gltf_refusal.h"
#include "caustics/portable_exp.h"

namespace {

// An extension's number, its default when absent; refused, quoted, if not a
// finite number from `minimum` (or above it, with `above_minimum`) to
// `maximum`, as the extension defines it.
double extension_number(const tinygltf::ExtensionMap& extensions, const char* extension,
                        const char* key, double fallback, double minimum, const std::string& owner,
                        double maximum = std::numeric_limits<double>::infinity(),
                        bool above_minimum = false) {
    auto it = extensions.find(extension);
    if (it == extensions.end() || !it->second.Has(key))
        return fallback;
    const tinygltf::Value& v = it->second.Get(key);
    double x = v.IsNumber() ? v.GetNumberAsDouble() : std::nan("");
    if (!std::isfinite(x) || x < minimum || (above_minimum && x == minimum) || x > maximum)
        refuse(owner + " has " + extension + " " + key +
               (v.IsNumber() ? " " + shortest(x) + ", not" : " that is not") + " a number " +
               (above_minimum         ? "above " + str(minimum)
                : std::isinf(maximum) ? "of at least " + str(minimum)
                                      : "from " + str(minimum) + " to " + str(maximum)));
    return x;
}

// An extension's colour of three numbers from 0 to 1, `fallback` when absent.
Rgb extension_colour(const tinygltf::ExtensionMap& extensions, const char* extension,
                     const char* key, Rgb fallback, const std::string& owner) {
    auto it = extensions.find(extension);
    if (it == extensions.end() || !it->second.Has(key))
        return fallback;
    const tinygltf::Value& v = it->second.Get(key);
    std::vector<double> c;
    if (v.IsArray())
        for (size_t k = 0; k < v.ArrayLen(); ++k)
            c.push_back(v.Get(static_cast<int>(k)).IsNumber()
                            ? v.Get(static_cast<int>(k)).GetNumberAsDouble()
                            : std::nan(""));
    if (c.size() != 3 || !all_finite(c) ||
        std::any_of(c.begin(), c.end(), [](double x) { return x < 0.0 || x > 1.0; }))
        refuse(owner + " has " + extension + " " + key + " that is not 3 numbers from 0 to 1");
    return {c[0], c[1], c[2]};
}

// Beer-Lambert's coefficient of one channel: what is lost per unit of length
// when `colour` is what is left after `distance`. A channel of colour 0 is
// lost at once. By the host's own logarithm, so that a coloured glass's
// photons carry the same bits on every platform.
double attenuation_of(double colour, double distance) {
    return colour > 0.0 ? std::min(-portable_log(colour) / distance, DBL_MAX) : DBL_MAX;
}

}  // namespace

Material material_from(const tinygltf::Material& m, size_t index) {
    Material out;
    out.name = m.name.empty() ? "material " + std::to_string(index) : m.name;
    std::string owner = "material " + std::to_string(index);
    const std::vector<double>& base = m.pbrMetallicRoughness.baseColorFactor;
    if (base.size() != 4 || !all_finite(base) ||
        std::any_of(base.begin(), base.end(), [](double c) { return c < 0.0 || c > 1.0; }))
        refuse(owner + " has a baseColorFactor that is not 4 numbers from 0 to 1");
    out.base_colour = {base[0], base[1], base[2]};
    double transmission = extension_number(m.extensions, "KHR_materials_transmission",
                                           "transmissionFactor", 0.0, 0.0, owner, 1.0);
    out.glass = transmission > 0.0;
    out.transmission = transmission;
    out.roughness = m.pbrMetallicRoughness.roughnessFactor;
    if (!std::isfinite(out.roughness) || out.roughness < 0.0 || out.roughness > 1.0)
        refuse(owner + " has a roughnessFactor that is not a number from 0 to 1");
    const char* volume = "KHR_materials_volume";
    const double thickness =
        extension_number(m.extensions, volume, "thicknessFactor", 0.0, 0.0, owner);
    out.attenuation_colour =
        extension_colour(m.extensions, volume, "attenuationColor", {1.0, 1.0, 1.0}, owner);
    out.attenuation_distance = extension_number(m.extensions, volume, "attenuationDistance",
                                                HUGE_VAL, 0.0, owner, HUGE_VAL, true);
    // A volume of no thickness is a thin wall, which attenuates nothing.
    if (out.glass && thickness > 0.0)
        out.attenuation = {attenuation_of(out.attenuation_colour.r, out.attenuation_distance),
                           attenuation_of(out.attenuation_colour.g, out.attenuation_distance),
                           attenuation_of(out.attenuation_colour.b, out.attenuation_distance)};
    out.ior = extension_number(m.extensions, "KHR_materials_ior", "ior", 1.5, 1.0, owner);
    out.dispersion =
        extension_number(m.extensions, "KHR_materials_dispersion", "dispersion", 0.0, 0.0, owner);
    out.ior_given = m.extensions.count("KHR_materials_ior") > 0;
    out.dispersion_given = m.extensions.count("KHR_materials_dispersion") > 0;
    if (out.glass)
        out.unread_texture = std::max(-1, m.pbrMetallicRoughness.baseColorTexture.index);
    return out;
}
