# SPDX-License-Identifier: Apache-2.0
# 32-bit x86 Windows, cross-built on Debian with g++-mingw-w64-i686 and run
# under wine. The posix flavour of the compiler, because irisfan-prism and the
# tests start std::thread (the win32 flavour has none); the library itself uses
# no thread support and is checked to import nothing but KERNEL32.dll.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# The test programs and modules carry the compiler's runtime inside, so that
# wine needs no DLL from the compiler. irisfan.dll is held to stricter rules
# (no C++ runtime at all) by its own target, and checked by a test.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static-libgcc")

# Test programs run under wine (wine.sh), with a prefix of their own inside
# the build tree.
if(NOT DEFINED CMAKE_CROSSCOMPILING_EMULATOR)
  set(CMAKE_CROSSCOMPILING_EMULATOR
    ${CMAKE_CURRENT_LIST_DIR}/wine.sh ${CMAKE_BINARY_DIR}/wineprefix)
endif()
