// SPDX-License-Identifier: Apache-2.0
// The catalogue's formulas against their published numbers, and the Abbe fit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "glass/catalogue.h"
#include "glass/dispersion.h"
#include "standin/printf_string.h"

namespace {

std::string fixed(double value, int decimals) {
    return printf_string("%.*f", decimals, value);
}

const Dispersion& catalogue_glass(const char* name) {
    const CatalogueGlass* glass = find_glass(name);
    EXPECT_NE(glass, nullptr) << name;
    static const Dispersion none{};
    return glass != nullptr ? glass->dispersion : none;
}

// Each row is the figure its source publishes (see catalogue.cpp), to the
// digits published.
TEST(Catalogue, ReproducesThePublishedIndicesAndAbbeNumbers) {
    struct Case {
        const char* name;
        const char* n_d;
        const char* v_d;  // null where the source gives none
    } cases[] = {
        {"crown", "1.51680", "64.17"},       {"dense-flint", "1.78472", "25.68"},
        {"heavy-flint", "1.80518", "25.36"}, {"fused-silica", "1.45846", nullptr},
        {"water", "1.33340", nullptr},
    };
    for (const Case& c : cases) {
        const Dispersion& glass = catalogue_glass(c.name);
        EXPECT_EQ(fixed(index_d(glass), 5), c.n_d) << c.name;
        if (c.v_d != nullptr) {
            EXPECT_EQ(fixed(abbe_number(glass), 2), c.v_d) << c.name;
        }
    }
    // Diamond's index is published at 587.6 nm.
    EXPECT_EQ(fixed(refractive_index(catalogue_glass("diamond"), 587.6), 5), "2.41748");
    EXPECT_EQ(glass_catalogue().size(), 6u);
}

// Clear materials disperse normally in the visible and near ultraviolet and
// infrared: the index falls as the wavelength grows. A wrong unit or a pole
// in the range would break this.
TEST(Catalogue, EveryIndexFallsSteadilyFrom300To1000Nm) {
    for (const CatalogueGlass& glass : glass_catalogue()) {
        double previous = refractive_index(glass.dispersion, 300.0);
        EXPECT_GT(previous, 1.3) << glass.name;
        EXPECT_LT(previous, 2.6) << glass.name;
        for (double nm = 301.0; nm <= 1000.0; nm += 1.0) {
            const double n = refractive_index(glass.dispersion, nm);
            ASSERT_LT(n, previous) << glass.name << " at " << nm << " nm";
            previous = n;
        }
    }
}

TEST(Catalogue, NamesMatchWithoutCaseAndUnknownOnesGetTheNearest) {
    ASSERT_NE(find_glass("CROWN"), nullptr);
    EXPECT_STREQ(find_glass("CROWN")->name, "crown");
    EXPECT_EQ(find_glass("crwn"), nullptr);
    EXPECT_EQ(nearest_glass_names("crwn", 3).front(), "crown");
    EXPECT_EQ(nearest_glass_names("diamnod", 3).front(), "diamond");
    EXPECT_EQ(nearest_glass_names("silica", 3).front(), "fused-silica");
    EXPECT_EQ(nearest_glass_names("flint", 3),
              (std::vector<std::string>{"dense-flint", "heavy-flint"}));
    // Nothing is suggested for a name that is no slip from any.
    EXPECT_TRUE(nearest_glass_names("bk7", 3).empty());
}

TEST(AbbeFit, ReproducesItsOwnIndexAndAbbeNumber) {
    const double cases[][2] = {
        {1.5168, 64.17}, {1.78472, 25.68}, {1.3334, 55.76}, {2.0, 20.0}, {1.9, 90.0}};
    for (const auto& c : cases) {
        const Dispersion fit{Dispersion::by_cauchy, {}, cauchy_from_abbe(c[0], c[1])};
        EXPECT_NEAR(index_d(fit), c[0], 1e-12) << c[0] << " " << c[1];
        EXPECT_NEAR(abbe_number(fit), c[1], 1e-9 * c[1]) << c[0] << " " << c[1];
    }
}

// Two Cauchy terms are a fair stand-in for a crown glass across the visible:
// fitted to crown's own n_d and V_d, they stay near its Sellmeier formula.
TEST(AbbeFit, FollowsARealGlassAcrossTheVisible) {
    const Dispersion& crown = catalogue_glass("crown");
    const Dispersion fit{
        Dispersion::by_cauchy, {}, cauchy_from_abbe(index_d(crown), abbe_number(crown))};
    for (double nm = 400.0; nm <= 700.0; nm += 10.0) {
        EXPECT_NEAR(refractive_index(fit, nm), refractive_index(crown, nm), 5e-4) << nm << " nm";
    }
}

}  // namespace
