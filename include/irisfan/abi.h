// SPDX-License-Identifier: Apache-2.0
// How the library's exports meet the host: C linkage, the cdecl convention,
// and default visibility for exactly these symbols (all else is hidden).
#pragma once

#if defined(_WIN32)
#define IRISFAN_CALL __cdecl
#define IRISFAN_EXPORT extern "C" __declspec(dllexport)
#else
#define IRISFAN_CALL
#define IRISFAN_EXPORT extern "C" __attribute__((visibility("default")))
#endif

// Truth values cross the ABI as the integers 1 and 0.
using HostBoolean = int;
