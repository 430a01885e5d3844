// SPDX-License-Identifier: Apache-2.0
#include "programs/parameters.h"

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
