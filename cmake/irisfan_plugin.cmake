# SPDX-License-Identifier: Apache-2.0
# Building a plug-in module: code that is loaded into the host's process.
# The shipped library, the benchmark floors and the tests' oracle are all
# built by add_irisfan_plugin, so that a host loads each of them the same way.

# A plug-in exports only what it declares, needs nothing at run time but the
# C library (no C++ runtime, no libgcc_s, no libm), and leaves no symbol
# unresolved.
add_library(irisfan_plugin_rules INTERFACE)
target_link_libraries(irisfan_plugin_rules INTERFACE irisfan_warnings irisfan_float_rules)
target_compile_options(irisfan_plugin_rules INTERFACE
  -fvisibility=hidden -fvisibility-inlines-hidden
  -fno-exceptions -fno-rtti -fno-threadsafe-statics
  -Wdouble-promotion -Wfloat-conversion)
# No stack protector (it costs the photon instructions the budget has not
# got, bench/count_instructions.sh) and no checked C library calls (they
# would need glibc 2.3.4): the hardening of the programs stops here.
if(NOT WIN32)
  target_compile_options(irisfan_plugin_rules INTERFACE -fno-stack-protector -U_FORTIFY_SOURCE)
endif()
target_link_options(irisfan_plugin_rules INTERFACE -Wl,--as-needed -static-libgcc)
# Hosts built by other compilers may call the library, on either platform,
# with the stack aligned only to 4 bytes. On Linux the export irisfan tests
# the alignment it is given and realigns only then (plugin/photon_entry.h), so
# a host that keeps the ABI's 16 bytes pays nothing; the other exports make no
# aligned access to the stack (checked by the artefact test). The DLL assumes
# no more than 4 bytes on entry anywhere: each function that needs an aligned
# stack slot, or calls out, realigns its own frame first, so that the code it
# calls, the static runtime's included, gets the 16 bytes it assumes. clang
# has no such assumption to set; its -mstackrealign realigns every function.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  target_compile_options(irisfan_plugin_rules INTERFACE -mstackrealign)
elseif(WIN32)
  target_compile_options(irisfan_plugin_rules INTERFACE -mincoming-stack-boundary=2)
endif()
if(WIN32)
  # No toolchain start-up code in the DLL: its entry point is the library's
  # own, which does nothing (plugin/binding_seam_windows.cpp).
  target_link_options(irisfan_plugin_rules INTERFACE
    -nostartfiles -Wl,--entry=_irisfan_dll_entry@12)
else()
  # Every symbol the plug-in takes from the C library is bound to its oldest
  # version (the plug-in's own sources pin the newer ones with .symver), so
  # that it loads on any glibc from 2.1.3 on. Before 2.34 dlsym lives in
  # libdl.so.2, which is therefore named, though a newer C library has it in
  # libc.so.6 and leaves libdl.so.2 empty. Full RELRO: the loader resolves
  # every symbol at load time and makes the tables it filled read-only.
  target_link_options(irisfan_plugin_rules INTERFACE
    "LINKER:--push-state,--no-as-needed,-l:libdl.so.2,--pop-state" LINKER:-z,relro,-z,now)
  if(NOT (IRISFAN_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang"))
    # A PE DLL never links with an unresolved symbol; ELF needs to be told.
    # clang puts a sanitizer's runtime into the program only, so a sanitized
    # plug-in built by it leaves the runtime's entry points for the host.
    target_link_options(irisfan_plugin_rules INTERFACE -Wl,-z,defs)
  endif()
endif()

set(IRISFAN_EXPORTS_MAP ${PROJECT_SOURCE_DIR}/plugin/exports.map)

# add_irisfan_plugin(TARGET OUTPUT_NAME NAME OUTPUT_DIRECTORY DIR SOURCES ...)
#
# A module named NAME plus the platform's extension, with no lib prefix, in
# DIR: the given sources and the binding of host functions, under the plug-in
# rules, exporting the five names of the contract and nothing else.
function(add_irisfan_plugin target)
  cmake_parse_arguments(PLUGIN "" "OUTPUT_NAME;OUTPUT_DIRECTORY" "SOURCES" ${ARGN})
  add_library(${target} MODULE ${PLUGIN_SOURCES} $<TARGET_OBJECTS:irisfan_binding>)
  target_link_libraries(${target} PRIVATE irisfan_plugin_rules)
  set_target_properties(${target} PROPERTIES
    PREFIX ""
    OUTPUT_NAME ${PLUGIN_OUTPUT_NAME}
    LIBRARY_OUTPUT_DIRECTORY ${PLUGIN_OUTPUT_DIRECTORY}
    RUNTIME_OUTPUT_DIRECTORY ${PLUGIN_OUTPUT_DIRECTORY})
  # A PE DLL exports only what is marked __declspec(dllexport); an ELF library
  # is limited to its exports by the version script.
  if(NOT WIN32)
    set_target_properties(${target} PROPERTIES LINK_DEPENDS ${IRISFAN_EXPORTS_MAP})
    target_link_options(${target} PRIVATE -Wl,--version-script=${IRISFAN_EXPORTS_MAP})
  endif()
endfunction()
