# SPDX-License-Identifier: Apache-2.0
# 32-bit x86 Linux with clang, for the fuzzer (libFuzzer ships with clang):
# the same target and libraries as the gcc build, another compiler.
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-linux-i386.cmake)
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
