// SPDX-License-Identifier: Apache-2.0
#include "tests/programs/run_command.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Takes the whole text before deleting the file, so each path can be read only once.
std::string read_and_remove(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    std::remove(path.c_str());
    return text.str();
}

std::string temporary_pattern() {
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir != nullptr ? dir : "/tmp") + "/irisfan-programs-XXXXXX";
}

int temporary_file(std::string* path) {
    const std::string pattern = temporary_pattern();
    // mkstemp writes the chosen name over the six X's in place, so it needs a writable,
    // null-terminated copy of the pattern.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = mkstemp(name.data());
    *path = name.data();
    return fd;
}

}  // namespace

CommandResult run_command(const std::string& program, const std::vector<std::string>& arguments,
                          StandardOutput out) {
    CommandResult result;
    std::string out_path, err_path;
    const int out_fd = temporary_file(&out_path);
    const int err_fd = temporary_file(&err_path);
    if (out_fd < 0 || err_fd < 0) {
        result.err = "cannot make a temporary file";
        return result;
    }
    // The pointers borrow from program and arguments, which outlive the call. Filling the vector
    // before fork leaves the child no memory to allocate.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    int unread[2] = {-1, -1};
    if (out == StandardOutput::unread_pipe && pipe(unread) != 0) {
        result.err = "cannot make a pipe";
        return result;
    }
    const pid_t child = fork();
    if (child == 0) {
        if (out == StandardOutput::unread_pipe) {
            close(unread[0]);
            // An ignored signal stays ignored across execv, so a failed write returns an error to
            // the program instead of killing it.
            signal(SIGPIPE, SIG_IGN);
            dup2(unread[1], STDOUT_FILENO);
        } else {
            dup2(out_fd, STDOUT_FILENO);
        }
        dup2(err_fd, STDERR_FILENO);
        execv(program.c_str(), argv.data());
        // Reached only when execv fails; the caller then sees exit code 127, as from a shell.
        // _exit skips the exit handlers and stdio buffers copied from the parent.
        _exit(127);
    }
    close(out_fd);
    close(err_fd);
    if (out == StandardOutput::unread_pipe) {
        close(unread[0]);
        close(unread[1]);
    }
    int status = 0;
    // A failed fork or a death by signal leaves exit_code at -1.
    if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) {
        result.exit_code = WEXITSTATUS(status);
    }
    // Read only after the wait, when the child has finished writing. With unread_pipe nothing was
    // sent to this file, so out is empty.
    result.out = read_and_remove(out_path);
    result.err = read_and_remove(err_path);
    return result;
}

std::string make_temporary_folder() {
    const std::string pattern = temporary_pattern();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    return mkdtemp(name.data()) != nullptr ? name.data() : "";
}

std::vector<std::string> remove_folder(const std::string& folder) {
    std::vector<std::string> names;
    // Lists top-level names only, in no set order, and must run before remove_all.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::filesystem::remove_all(folder);
    return names;
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    // Inserting an empty file's buffer sets failbit on text, but str() still returns an empty
    // string.
    text << in.rdbuf();
    return text.str();
}
