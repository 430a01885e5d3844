// SPDX-License-Identifier: Apache-2.0
#include "programs/program_exit.h"

#include <cstdio>
#include <exception>
#include <new>

#include "programs/output_file_seam.h"

namespace {

// The reason standard output first failed with, printed as the program went:
// after a failed write the Windows C runtime drops what it could not write,
// and a later flush fails again with no reason.
std::string first_failure;

// Flushes `stream`; on failure gives the system's reason, if it has one.
bool flushed(std::FILE* stream, std::string* reason) {
    clear_stream_failure();
    if (std::fflush(stream) == 0 && !std::ferror(stream)) {
        return true;
    }
    *reason = stream_failure_reason();
    return false;
}

}  // namespace

int report_failure(const char* program, const std::string& message, int status) {
    std::fprintf(stderr, "%s: %s\n", program, message.c_str());
    return status;
}

int run_program(const char* program, int (*run)(int argc, char** argv), int argc, char** argv) {
    buffer_standard_output();
    try {
        return run(argc, argv);
    } catch (const std::bad_alloc&) {
        return report_failure(program, "not enough memory in this process", kExitFailed);
    } catch (const std::exception& failure) {
        return report_failure(program, std::string("stopped: ") + failure.what(), kExitFailed);
    }
}

void buffer_standard_output() {
    // Room for all that any of the programs prints.
    std::setvbuf(stdout, nullptr, _IOFBF, 1 << 16);
}

void print_as_it_goes(std::FILE* stream, const std::string& text) {
    std::fputs(text.c_str(), stream);
    std::string reason;
    if (!flushed(stream, &reason) && stream == stdout && first_failure.empty()) {
        first_failure = reason;
    }
}

int finish_standard_output(const char* program, int status) {
    // The write that failed may have been an earlier one, whose reason the
    // flush, trying again, brings back, or one printed as the program went.
    std::string reason;
    if (flushed(stdout, &reason)) {
        return status;
    }
    if (!first_failure.empty()) {
        reason = first_failure;
    }
    return report_failure(program,
                          "cannot write standard output" + (reason.empty() ? "" : ": " + reason),
                          kExitFailed);
}
