// SPDX-License-Identifier: Apache-2.0
// Copies of the built library, cut or altered, in a scratch folder of the
// test's own.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

class LibraryFileTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Writes `bytes` to a file of the scratch folder, named `name` and the
    // library's extension, and returns its path.
    std::string write_copy(const std::string& name, const std::vector<char>& bytes) const;

    // load_shader_library refuses the file, with a message that names it and
    // holds `expected`.
    void expect_refused(const std::string& path, const std::string& expected) const;

    template <typename Field>
    static Field field_at(const std::vector<char>& bytes, size_t offset) {
        Field value;
        std::memcpy(&value, bytes.data() + offset, sizeof value);
        return value;
    }
    template <typename Field>
    static void set_field(std::vector<char>* bytes, size_t offset, Field value) {
        std::memcpy(bytes->data() + offset, &value, sizeof value);
    }

    std::vector<char> library_;  // the built library's bytes
    std::filesystem::path folder_;
};
