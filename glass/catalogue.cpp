// SPDX-License-Identifier: Apache-2.0
#include "glass/catalogue.h"

#include <algorithm>
#include <cctype>

#include "glass/edit_distance.h"

namespace {

Dispersion sellmeier3(double b1, double b2, double b3, double c1, double c2, double c3) {
    return {Dispersion::by_sellmeier, {3, {b1, b2, b3, 0.0}, {c1, c2, c3, 0.0}}, {}};
}

std::string lower(const std::string& text) {
    std::string result = text;
    for (char& c : result) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return result;
}

}  // namespace

const std::vector<CatalogueGlass>& glass_catalogue() {
    static const std::vector<CatalogueGlass> catalogue = {
        // A borosilicate crown glass, from its published data sheet.
        // n_d 1.51680, V_d 64.17; the formula given for 0.3 to 2.5 um.
        {"crown", "published data sheet",
         sellmeier3(1.03961212, 0.231792344, 1.01046945, 0.00600069867, 0.0200179144, 103.560653),
         300.0, 2500.0},
        // A dense flint glass, from its published data sheet.
        // n_d 1.78472, V_d 25.68; the formula given for 0.37 to 2.5 um.
        {"dense-flint", "published data sheet",
         sellmeier3(1.73759695, 0.313747346, 1.89878101, 0.013188707, 0.0623068142, 155.23629),
         370.0, 2500.0},
        // A heavier dense flint glass, from its published data sheet.
        // n_d 1.80518, V_d 25.36; the formula given for 0.37 to 2.5 um.
        {"heavy-flint", "published data sheet",
         sellmeier3(1.77931763, 0.338149866, 2.08734474, 0.0133714182, 0.0617533621, 174.01759),
         370.0, 2500.0},
        // J. Opt. Soc. Am. 55, 1205 (1965). The published resonances
        // are wavelengths; c is their square. n_d 1.45846; measured from
        // 0.21 to 3.71 um.
        {"fused-silica", "J. Opt. Soc. Am. 55, 1205 (1965)",
         sellmeier3(0.6961663, 0.4079426, 0.8974794, 0.0684043 * 0.0684043, 0.1162414 * 0.1162414,
                    9.896161 * 9.896161),
         210.0, 3710.0},
        // Appl. Opt. 46, 3811 (2007): the four-term fit for
        // water at 20 C. n_d 1.33340; measured from 182 to 1129 nm.
        {"water",
         "Appl. Opt. 46, 3811 (2007), 20 C",
         {Dispersion::by_sellmeier,
          {4,
           {0.5684027565, 0.1726177391, 0.02086189578, 0.1130748688},
           {0.005101829712, 0.01821153936, 0.02620722293, 10.69792721}},
          {}},
         182.0,
         1129.0},
        // A two-term fit published in 1923: n^2 - 1 = 4.3356 l^2/(l^2 - 0.1060^2)
        // + 0.3306 l^2/(l^2 - 0.1750^2). n 2.41748 at 587.6 nm; fitted from
        // 0.225 to 0.644 um, so the red end is extrapolated.
        {"diamond",
         "two-term fit of 1923",
         {Dispersion::by_sellmeier, {2, {4.3356, 0.3306}, {0.1060 * 0.1060, 0.1750 * 0.1750}}, {}},
         225.0,
         644.0},
    };
    return catalogue;
}

const CatalogueGlass* find_glass(const std::string& name) {
    const std::string wanted = lower(name);
    for (const CatalogueGlass& glass : glass_catalogue()) {
        if (lower(glass.name) == wanted) {
            return &glass;
        }
    }
    return nullptr;
}

std::vector<std::string> nearest_glass_names(const std::string& name, size_t count) {
    const std::string wanted = lower(name);
    std::vector<std::pair<size_t, std::string>> ranked;
    for (const CatalogueGlass& glass : glass_catalogue()) {
        // A name that holds what was typed ("silica") comes before any other;
        // one more than a slip away is another word, not worth suggesting.
        const std::string candidate = lower(glass.name);
        const bool holds = !wanted.empty() && candidate.find(wanted) != std::string::npos;
        const size_t distance = holds ? 0 : 1 + edit_distance(wanted, candidate);
        if (distance <= 1 + kMostEditsOfASlip) {
            ranked.emplace_back(distance, glass.name);
        }
    }
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    std::vector<std::string> names;
    for (size_t i = 0; i < ranked.size() && i < count; ++i) {
        names.push_back(ranked[i].second);
    }
    return names;
}
