// SPDX-License-Identifier: Apache-2.0
#include "programs/irisfan_prism_default_library.h"

#include <cstdio>

#include "programs/program_seam.h"

namespace {

// Finds the plug-in by trying to open two candidate files, and returns the first that opens for
// reading; one that exists but cannot be read counts as absent.
bool file_exists(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    std::fclose(file);
    return true;
}

}  // namespace

bool find_default_library(std::string* path, std::string* error) {
    const std::string folder = program_folder();
    const std::string beside = folder + "/" IRISFAN_LIBRARY_FILE_NAME;
    const std::string installed =
        folder + "/" IRISFAN_LIBRARY_DIR_FROM_PROGRAM "/" IRISFAN_LIBRARY_FILE_NAME;
    // Order matters: with both files present, the one beside the program wins over the installed
    // one.
    for (const std::string& candidate : {beside, installed}) {
        if (file_exists(candidate)) {
            *path = candidate;
            return true;
        }
    }
    *error = "neither " + beside + " nor " + installed + " can be opened; give --library PATH";
    return false;
}
