// SPDX-License-Identifier: Apache-2.0
// Checks that what the library hands the host is defined: under valgrind's
// memcheck, a byte the library never set is reported as an error where the
// host receives it, not later, wherever the host happens to use it. Outside
// memcheck, and where valgrind does not exist, the checks cost nothing.
#pragma once

#if defined(__linux__)
#include <valgrind/memcheck.h>
#define STANDIN_CHECK_MEMORY_DEFINED(address, size) \
    ((void)VALGRIND_CHECK_MEM_IS_DEFINED((address), (size)))
#define STANDIN_CHECK_VALUE_DEFINED(value) ((void)VALGRIND_CHECK_VALUE_IS_DEFINED(value))
#else
#define STANDIN_CHECK_MEMORY_DEFINED(address, size) ((void)0)
#define STANDIN_CHECK_VALUE_DEFINED(value) ((void)0)
#endif
