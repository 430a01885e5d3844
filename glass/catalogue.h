// SPDX-License-Identifier: Apache-2.0
// The built-in catalogue of real glasses (and two other clear materials),
// each a published dispersion formula.
#pragma once

#include <string>
#include <vector>

#include "glass/dispersion.h"

struct CatalogueGlass {
    const char* name;
    const char* source;  // where the formula is published
    Dispersion dispersion;
    // The wavelengths the source gives the formula for; outside them it is
    // extrapolated.
    double shortest_nm;
    double longest_nm;
};

// Every entry, in the order --list shows them.
const std::vector<CatalogueGlass>& glass_catalogue();

// The entry whose name matches, ignoring case; null when none does.
const CatalogueGlass* find_glass(const std::string& name);

// Up to `count` catalogue names that hold `name` or are a slip of the keys
// from it (ignoring case), nearest first; none when nothing is that near.
std::vector<std::string> nearest_glass_names(const std::string& name, size_t count);
