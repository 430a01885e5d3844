// SPDX-License-Identifier: Apache-2.0
// What both scene programs, irisfan-prism and irisfan-caustics, read the same
// way: the threads, the seed and the picture's size.
#pragma once

#include <string>

#include <cstdint>

#include "programs/command_line.h"

// Each thread's stack comes out of a 32-bit address space.
constexpr unsigned kMaxThreads = 64;
constexpr WholeRange kThreadRange{1, kMaxThreads};
constexpr WholeRange kSeedRange{0, UINT64_MAX};
// Each side of the picture, in pixels.
constexpr WholeRange kSizeRange{16, 4096};

// --size WxH: each side in range, checked by picture_size() and then read
// by read_picture_size().
CLI::Validator picture_size();
void read_picture_size(const std::string& text, int* width, int* height);

// --out FILE.png: a name whose extension says another picture format
// (pic.jpg) is refused, since the picture is PNG whatever the name.
CLI::Validator png_name();
// --out FILE.png or FILE.exr: the same, but a name ending in .exr (in any
// case) is taken, and is_exr_name() then says the picture is EXR.
CLI::Validator png_or_exr_name();
bool is_exr_name(const std::string& name);

// An option whose value names a thing (--out and --json a file, --library a
// file, --glass a glass, --camera a camera): an empty value, which names
// nothing, is refused with the command line, before any work ("names no
// glass").
CLI::Validator names_a(const std::string& what);

// The threads to run on: those given, or with 0 one for each core the
// program may run on, at most kMaxThreads.
unsigned threads_to_run(unsigned given);
