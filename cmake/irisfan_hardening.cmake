# SPDX-License-Identifier: Apache-2.0
# The usual hardening of a Linux program, for everything built for Linux: a
# stack protector in each function with an array or a local whose address is
# taken, the C library's checked string and memory calls where a buffer's
# size is known (which needs the optimiser), and full RELRO (every symbol
# bound at start-up, its tables then made read-only). A sanitizer build checks
# more than these, and _FORTIFY_SOURCE would hide calls from it. The plug-in
# keeps only full RELRO (cmake/irisfan_plugin.cmake).
if(NOT WIN32 AND NOT IRISFAN_SANITIZE)
  add_compile_options(
    $<$<COMPILE_LANGUAGE:C,CXX>:-fstack-protector-strong>
    $<$<AND:$<COMPILE_LANGUAGE:C,CXX>,$<CONFIG:Release,RelWithDebInfo,MinSizeRel>>:-D_FORTIFY_SOURCE=2>)
  add_link_options(LINKER:-z,relro,-z,now)
endif()
