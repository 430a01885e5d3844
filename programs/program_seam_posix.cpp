// SPDX-License-Identifier: Apache-2.0
// The programs' seam on Linux.
#include <sched.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "programs/program_seam.h"

bool stderr_is_terminal() {
    return isatty(STDERR_FILENO) == 1;
}

int stderr_columns() {
    winsize size{};
    return ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 ? size.ws_col : 0;
}

unsigned usable_cores() {
    // The mask must have room for every core the kernel knows of, else the
    // call fails with EINVAL; grow it until it does.
    for (int room = 1024; room <= (1 << 20); room *= 2) {
        cpu_set_t* mask = CPU_ALLOC(room);
        if (mask == nullptr) {
            return 0;
        }
        const size_t size = CPU_ALLOC_SIZE(room);
        const bool read = sched_getaffinity(0, size, mask) == 0;
        const int cores = read ? CPU_COUNT_S(size, mask) : 0;
        CPU_FREE(mask);
        if (read) {
            return static_cast<unsigned>(cores);
        }
        if (errno != EINVAL) {
            return 0;
        }
    }
    return 0;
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

std::string normal_path(const std::string& path) {
    // Taken out by the words alone: the program's folder has its links
    // resolved, so a ".." after it leads where the file system would.
    const bool absolute = !path.empty() && path[0] == '/';
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string part = path.substr(start, end - start);
        if (part == ".." && !parts.empty() && parts.back() != "..") {
            parts.pop_back();
        } else if (part == ".." ? !absolute : !part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string normal = absolute ? "/" : "";
    for (size_t k = 0; k < parts.size(); ++k) {
        normal += (k > 0 ? "/" : "") + parts[k];
    }
    return normal.empty() ? "." : normal;
}
