// SPDX-License-Identifier: Apache-2.0
#include "programs/parameters.h"

#include "programs/shortest_float.h"

// Forms the text the programs show for parameters; values are read through each table entry's
// pointer to member, so no parameter is named in the printing loop.
std::string parameter_option(const IrisfanParameter& parameter) {
    std::string option = std::string("--") + parameter.name;
    for (char& c : option) {
        c = c == '_' ? '-' : c;
    }
    return option;
}

bool is_index(const IrisfanParameter& parameter) {
    return parameter.field == &irisfan_params::ior_red ||
           parameter.field == &irisfan_params::ior_magenta;
}

std::string parameter_pairs(const irisfan_params& params, const std::string& separator) {
    std::string text;
    for (const IrisfanParameter& parameter : kIrisfanParameters) {
        // Empty text marks the first pair, so the separator falls only between pairs.
        text += (text.empty() ? "" : separator) + parameter.name + " " +
                shortest_float(params.*parameter.field);
    }
    return text;
}
