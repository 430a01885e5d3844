// SPDX-License-Identifier: Apache-2.0
// The loader refuses, with a message, a file that is not a whole library of
// this platform, before the system's loader could fault on it: every cut copy
// of the built library, and files of other kinds. The library itself loads.
#include "standin/shader_library.h"
#include "tests/standin/library_file_fixture.h"

namespace {

constexpr const char* kNotWhole = "not a whole 32-bit i386 shared library: ";

TEST_F(LibraryFileTest, TheBuiltLibraryLoadsFromACopy) {
    ShaderLibrary library;
    std::string error;
    const std::string path = write_copy("whole", library_);
    ASSERT_TRUE(load_shader_library(path.c_str(), &library, &error)) << error;
    EXPECT_NE(library.irisfan, nullptr);
    unload_shader_library(&library);
}

// A bare name is the file in the current folder, as a path with a slash is:
// the system's library path is not searched.
TEST_F(LibraryFileTest, ABareNameIsAFileOfTheCurrentFolder) {
    const std::filesystem::path name =
        std::filesystem::path(write_copy("bare", library_)).filename();
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(folder_);
    ShaderLibrary library;
    std::string error;
    const bool loaded = load_shader_library(name.string().c_str(), &library, &error);
    std::filesystem::current_path(before);
    ASSERT_TRUE(loaded) << error;
    EXPECT_NE(library.irisfan, nullptr);
    unload_shader_library(&library);
}

// Cuts through the first header, the header tables, the code and the tables
// at the end: a cut anywhere leaves some part outside the file.
TEST_F(LibraryFileTest, EveryCutCopyIsRefused) {
    const size_t size = library_.size();
    for (const size_t length : {size_t{0}, size_t{1}, size_t{30}, size_t{60}, size_t{300},
                                size_t{1000}, size / 2, size - 100, size - 1}) {
        SCOPED_TRACE(length);
        const std::vector<char> cut(library_.begin(), library_.begin() + length);
        expect_refused(write_copy("cut-" + std::to_string(length), cut), kNotWhole);
    }
}

TEST_F(LibraryFileTest, OtherKindsOfFileAreRefused) {
    const std::string text = "not a library at all, just some text\n";
    expect_refused(write_copy("text", std::vector<char>(text.begin(), text.end())), kNotWhole);
    expect_refused(folder_.string(), "not a regular file");
    expect_refused((folder_ / "missing").string(), "");
}

}  // namespace
