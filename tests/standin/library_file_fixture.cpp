// SPDX-License-Identifier: Apache-2.0
#include "tests/standin/library_file_fixture.h"

#include <fstream>
#include <iterator>
#include <random>

#include "standin/shader_library.h"

// Gives each test the built library's bytes in memory and a scratch folder of its own, removed
// afterwards. Tests alter or cut the bytes, write_copy puts them on disk, and expect_refused hands
// the resulting path to the loader and checks its message.
void LibraryFileTest::SetUp() {
    std::ifstream in(IRISFAN_LIBRARY_PATH, std::ios::binary);
    library_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    ASSERT_GT(library_.size(), 4096u) << IRISFAN_LIBRARY_PATH;
    // The random suffix keeps tests that run at the same time out of each other's folders.
    folder_ = std::filesystem::temp_directory_path() /
              ("irisfan-library-file-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directory(folder_);
}

void LibraryFileTest::TearDown() {
    std::error_code ignored;
    // The overload with an error code does not throw, so a failed removal does not fail the test.
    std::filesystem::remove_all(folder_, ignored);
}

std::string LibraryFileTest::write_copy(const std::string& name,
                                        const std::vector<char>& bytes) const {
    // The library's own extension: LoadLibrary adds ".dll" to a name without one.
    const std::string extension = std::filesystem::path(IRISFAN_LIBRARY_PATH).extension().string();
    const std::string path = (folder_ / (name + extension)).string();
    // Binary mode, or Windows would expand each newline byte and shift every later offset.
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // The stream is closed as it goes out of scope, so the bytes are written out before the caller
    // loads the file.
    return path;
}

void LibraryFileTest::expect_refused(const std::string& path, const std::string& expected) const {
    ShaderLibrary library;
    std::string error;
    EXPECT_FALSE(load_shader_library(path.c_str(), &library, &error)) << path;
    EXPECT_EQ(library.module, nullptr);
    EXPECT_NE(error.find("cannot load " + path + ": "), std::string::npos) << error;
    EXPECT_NE(error.find(expected), std::string::npos) << error;
}
