// SPDX-License-Identifier: Apache-2.0
#include "programs/program_exit.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

int report_failure(const char* program, const std::string& message, int status) {
    std::fprintf(stderr, "%s: %s\n", program, message.c_str());
    return status;
}

int finish_standard_output(const char* program, int status) {
    errno = 0;
    // The write that failed may have been an earlier one, whose reason the
    // flush, trying again, brings back.
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) {
        return status;
    }
    const int error = errno;
    return report_failure(program,
                          std::string("cannot write standard output") +
                              (error != 0 ? std::string(": ") + std::strerror(error) : ""),
                          kExitFailed);
}
