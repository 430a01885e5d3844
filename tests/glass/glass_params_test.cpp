// SPDX-License-Identifier: Apache-2.0
// choose_glass refusing what makes no glass, for a program that calls it
// directly; the commands check each value before it gets here.
#include <gtest/gtest.h>

#include <string>

#include "glass/glass_params.h"

namespace {

// Sets only the name and relies on a fresh GlassRequest already having the catalogue as its
// source; wavelengths, white and boosts keep their defaults, so a test changes just the field it
// is about.
GlassRequest catalogue(const char* name) {
    GlassRequest request;
    request.name = name;
    return request;
}

GlassRequest indices(double ior_red, double ior_magenta) {
    // A fresh request asks for a catalogue glass, so source must be switched here, and in abbe
    // below, for the numbers to be used.
    GlassRequest request;
    request.source = GlassRequest::indices;
    request.ior_red = ior_red;
    request.ior_magenta = ior_magenta;
    return request;
}

GlassRequest abbe(double n_d, double v_d) {
    GlassRequest request;
    request.source = GlassRequest::abbe;
    request.n_d = n_d;
    request.v_d = v_d;
    return request;
}

// Crown glass's indices taken at two wavelengths.
GlassRequest at_wavelengths(double red_nm, double violet_nm) {
    GlassRequest request = catalogue("crown");
    // Without this choice the indices come from the hue fit, and the two wavelengths set below
    // would not decide them.
    request.index_choice = IndexChoice::wavelengths;
    request.red_nm = red_nm;
    request.violet_nm = violet_nm;
    return request;
}

TEST(ChooseGlass, RefusesWhatMakesNoGlassAndTakesItsLimits) {
    const GlassRequest red_far = at_wavelengths(1200, kDefaultViolet_nm);
    const GlassRequest violet_near = at_wavelengths(kDefaultRed_nm, 299);
    // Both wavelengths lie inside 300 to 1000 nm, so only their order can be refused.
    const GlassRequest crossed = at_wavelengths(500, 600);
    GlassRequest dim = catalogue("crown");
    dim.white = 0.34;
    GlassRequest bright = catalogue("crown");
    bright.white = 10.5;
    GlassRequest negative = catalogue("crown");
    negative.own_boosts = true;
    // The bad value sits in the middle here and last in strong, so a check of the first boost
    // alone would not pass.
    negative.boosts = {1.0, -1.5, 1.0};
    GlassRequest strong = catalogue("crown");
    strong.own_boosts = true;
    strong.boosts = {0.0, 0.0, 103.0};
    // V_d 0.2 asks for an index spread of (1.5 - 1) / 0.2 = 2.5 between the F and C lines. Two
    // Cauchy terms then need B of about 1.31 square micrometres, and at the default red of 700 nm
    // the index is about 1.5 + 1.31 (1 / 0.49 - 1 / 0.345) = 0.38, below 1. The same n_d and V_d
    // under the default choice fail at ior_magenta instead.
    GlassRequest thin_fit = abbe(1.5, 0.2);
    thin_fit.index_choice = IndexChoice::wavelengths;
    struct Case {
        GlassRequest request;
        const char* message;  // a part of the refusal
    } refused[] = {
        {catalogue("crwn"), "unknown glass; did you mean crown?"},
        {red_far, "red wavelength 1200 nm is outside 300 to 1000 nm"},
        {violet_near, "violet wavelength 299 nm is outside"},
        {crossed, "the violet wavelength (600 nm) must be below the red one (500 nm)"},
        {dim, "white K 0.34 is outside 0.35 to 10.2"},
        {bright, "white K 10.5 is outside 0.35 to 10.2"},
        {negative, "a boost must be from -1 to 100, not -1.5"},
        {strong, "a boost must be from -1 to 100, not 103"},
        // An Abbe fit far from any glass: its indices leave 1 to 4, or are none.
        {thin_fit, "Cauchy fit to n_d 1.5, V_d 0.2 gives ior_red 0.379606, and an index must be"},
        {abbe(1.5, 0.2), "gives ior_magenta 4.34195"},
        {abbe(1.5, 1e-300), "gives ior_red -inf"},
        {abbe(1.0, 60.0), "n_d 1 must be a number above 1"},
        {abbe(1.5, 0.0), "Abbe number 0 must be a number above 0"},
        {indices(0.5, 1.5), "indices of refraction must be from 1 to 4, not 0.5"},
        {indices(1.5, 4.5), "indices of refraction must be from 1 to 4, not 4.5"},
    };
    for (const Case& c : refused) {
        // Fresh for each case, so a message left by an earlier refusal cannot satisfy the search
        // below.
        GlassChoice choice;
        std::string error;
        EXPECT_FALSE(choose_glass(c.request, &choice, &error)) << c.message;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }

    // The limits themselves are glasses.
    GlassRequest least_white = catalogue("crown");
    least_white.white = kLeastWhite;
    GlassRequest greatest_white = catalogue("crown");
    greatest_white.white = kGreatestWhite;
    GlassRequest greatest_boost = catalogue("crown");
    greatest_boost.own_boosts = true;
    greatest_boost.boosts = {kGreatestBoost, kGreatestBoost, kGreatestBoost};
    // Joins two limits in one request: the lowest boost in all three places, and the indices 1 and
    // 4 at the ends of their range.
    GlassRequest least_boost = indices(kLeastIndex, kGreatestIndex);
    least_boost.own_boosts = true;
    least_boost.boosts = {kLeastBoost, kLeastBoost, kLeastBoost};
    // Red takes the longest wavelength and violet the shortest, which keeps violet below red.
    GlassRequest widest = at_wavelengths(kLongestWavelength_nm, kShortestWavelength_nm);
    widest.name = "water";
    for (const GlassRequest& request :
         {least_white, greatest_white, least_boost, greatest_boost, widest}) {
        GlassChoice choice;
        std::string error;
        EXPECT_TRUE(choose_glass(request, &choice, &error)) << error;
    }
    // At the greatest K, boost_magenta is the greatest boost itself.
    GlassChoice choice;
    std::string error;
    // Stops the test on a refusal, since the boost read next would mean nothing.
    ASSERT_TRUE(choose_glass(greatest_white, &choice, &error)) << error;
    // Exact comparison works because 100 has an exact float value; a boost rounded even one step
    // higher would lie outside the limit.
    EXPECT_EQ(static_cast<double>(choice.params.boost_magenta), kGreatestBoost);
}

// A catalogue glass's index taken where its source gives no formula is still
// chosen, with a warning that gives the formula's range.
TEST(ChooseGlass, WarnsOfAnIndexTakenOutsideTheFormulasRange) {
    struct Case {
        const char* glass;
        double red_nm;
        double violet_nm;
        IndexChoice index_choice;
        const char* warning;  // empty: none
    } cases[] = {
        {"crown", kDefaultRed_nm, kDefaultViolet_nm, IndexChoice::wavelengths, ""},
        {"crown", kLongestWavelength_nm, kShortestWavelength_nm, IndexChoice::wavelengths, ""},
        // The 1923 fit of diamond stops short of the default red.
        {"diamond", kDefaultRed_nm, kDefaultViolet_nm, IndexChoice::wavelengths,
         "diamond's formula is given for 225 to 644 nm: at 700 nm its index is extrapolated"},
        {"diamond", 644.0, kShortestWavelength_nm, IndexChoice::wavelengths, ""},
        {"dense-flint", kDefaultRed_nm, 300.0, IndexChoice::wavelengths,
         "dense-flint's formula is given for 370 to 2500 nm: at 300 nm its index is extrapolated"},
        {"water", kLongestWavelength_nm, 310.0, IndexChoice::wavelengths, ""},
        {"diamond", kLongestWavelength_nm, kShortestWavelength_nm, IndexChoice::wavelengths,
         "diamond's formula is given for 225 to 644 nm: at 1000 nm its index is extrapolated"},
        // Fitted at the pure hues, all inside every glass's range.
        {"diamond", kDefaultRed_nm, kDefaultViolet_nm, IndexChoice::fit, ""},
    };
    // The rows also fix the range's ends as inside it: diamond at 644 nm gets no warning, while
    // 700 nm does. Where only the red is outside, as with diamond at 1000 and 300 nm, the warning
    // names the red.
    for (const Case& c : cases) {
        GlassRequest request = catalogue(c.glass);
        request.red_nm = c.red_nm;
        request.violet_nm = c.violet_nm;
        request.index_choice = c.index_choice;
        GlassChoice choice;
        std::string error;
        // A warning is not a refusal: rows that expect one must still return true, with the text
        // in choice.warning rather than in error.
        ASSERT_TRUE(choose_glass(request, &choice, &error)) << error;
        // Empty needs its own branch, because find with an empty string succeeds on any text and
        // would let an unexpected warning through.
        if (c.warning[0] == '\0') {
            EXPECT_EQ(choice.warning, "") << c.glass << " " << c.red_nm << " " << c.violet_nm;
        } else {
            EXPECT_NE(choice.warning.find(c.warning), std::string::npos) << choice.warning;
        }
    }
    // The Abbe fit and given indices come with no range.
    GlassChoice choice;
    std::string error;
    // V_d 60 spreads the index by only 0.5 / 60, about 0.008, from F to C, so the fitted indices
    // stay near 1.5 and the request is accepted.
    GlassRequest fit = abbe(1.5, 60.0);
    fit.violet_nm = kShortestWavelength_nm;
    ASSERT_TRUE(choose_glass(fit, &choice, &error)) << error;
    EXPECT_EQ(choice.warning, "");
}

}  // namespace
