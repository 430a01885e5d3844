// SPDX-License-Identifier: Apache-2.0
// The stand-in host's seam to the operating system: loading modules and
// owning memory pages. One source file per platform implements it.
#pragma once

#include <cstddef>
#include <string>

// Loads a module by file name, privately (its symbols do not join the global
// scope), as a rendering host loads a shader library. The name is a path,
// relative to the current folder when not absolute: never looked up in the
// system's library path. Null on failure, with the system's reason in `error`.
void* standin_open_module(const char* path, std::string* error);
void standin_close_module(void* module);
void* standin_find_symbol(void* module, const char* name);

// The handle of the host program itself, whose exported mi_* functions the
// library binds.
void* standin_self_module();

// Whole pages of memory, so that host records can be made read-only.
void* standin_allocate_pages(size_t size);
void standin_protect_read_only(void* pages, size_t size);
void standin_free_pages(void* pages, size_t size);
