// SPDX-License-Identifier: Apache-2.0
// A material's base colour and its glass: transmission, index and dispersion.
#include "caustics/gltf_materials.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "caustics/gltf_refusal.h"

namespace {

// An extension's number, its default when absent; refused if not a finite
// number at least `minimum`.
double extension_number(const tinygltf::ExtensionMap& extensions, const char* extension,
                        const char* key, double fallback, double minimum,
                        const std::string& owner) {
    auto it = extensions.find(extension);
    if (it == extensions.end() || !it->second.Has(key))
        return fallback;
    const tinygltf::Value& v = it->second.Get(key);
    double x = v.IsNumber() ? v.GetNumberAsDouble() : std::nan("");
    if (!std::isfinite(x) || x < minimum)
        refuse(owner + " has " + extension + " " + key + " that is not a number of at least " +
               str(minimum));
    return x;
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
                                           "transmissionFactor", 0.0, 0.0, owner);
    out.glass = transmission > 0.0;
    out.ior = extension_number(m.extensions, "KHR_materials_ior", "ior", 1.5, 1.0, owner);
    out.dispersion =
        extension_number(m.extensions, "KHR_materials_dispersion", "dispersion", 0.0, 0.0, owner);
    return out;
}
