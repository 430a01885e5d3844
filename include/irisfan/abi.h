// SPDX-License-Identifier: Apache-2.0
// How the library's exports meet the host: C linkage, the cdecl convention,
// and default visibility for exactly these symbols (all else is hidden).
// Every header of include/irisfan/ is C11 and C++17 alike, so that a host
// written in either can take the contract as it is.
#pragma once

#ifdef __cplusplus
#define IRISFAN_LINKAGE extern "C"
#else
#define IRISFAN_LINKAGE extern
#endif

#if defined(_WIN32)
#define IRISFAN_CALL __cdecl
#define IRISFAN_EXPORT IRISFAN_LINKAGE __declspec(dllexport)
#else
#define IRISFAN_CALL
#define IRISFAN_EXPORT IRISFAN_LINKAGE __attribute__((visibility("default")))
#endif

// Truth values cross the ABI as the integers 1 and 0.
typedef int HostBoolean;
