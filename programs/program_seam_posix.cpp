// SPDX-License-Identifier: Apache-2.0
// The programs' seam on Linux.
#include <unistd.h>

#include <vector>

#include "programs/program_seam.h"

bool stderr_is_terminal() {
    return isatty(STDERR_FILENO) == 1;
}

std::string program_folder() {
    std::vector<char> path(4096);
    const ssize_t size = readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (size <= 0) {
        return ".";
    }
    std::string folder(path.data(), static_cast<size_t>(size));
    const size_t slash = folder.rfind('/');
    return slash == std::string::npos ? "." : folder.substr(0, slash);
}
