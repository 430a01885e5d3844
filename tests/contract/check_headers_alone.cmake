# SPDX-License-Identifier: Apache-2.0
# Run as cmake -DC_COMPILER= -DCXX_COMPILER= -DC_FLAGS= -DCXX_FLAGS=
# -DINCLUDE_DIR= -DHEADERS=irisfan/a.h;... -DWORK_DIR= -P check_headers_alone.cmake:
# compiles a source that includes nothing but one header, for each header, once
# as C11 and once as C++17, and fails naming every header that does not stand
# alone in a language.
cmake_minimum_required(VERSION 3.25)
set(warnings -Wall -Wextra -Werror)
set(c_options -std=c11 -pedantic-errors ${warnings})
set(cxx_options -std=c++17 -pedantic-errors ${warnings})
separate_arguments(c_flags UNIX_COMMAND "${C_FLAGS}")
separate_arguments(cxx_flags UNIX_COMMAND "${CXX_FLAGS}")

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
set(failures "")
set(count 0)
foreach(header IN LISTS HEADERS)
  string(MAKE_C_IDENTIFIER "${header}" name)
  foreach(language c cxx)
    if(language STREQUAL "c")
      set(source "${WORK_DIR}/${name}.c")
      set(command "${C_COMPILER}" ${c_flags} ${c_options})
    else()
      set(source "${WORK_DIR}/${name}.cpp")
      set(command "${CXX_COMPILER}" ${cxx_flags} ${cxx_options})
    endif()
    file(WRITE "${source}" "#include \"${header}\"\n")
    execute_process(COMMAND ${command} -I "${INCLUDE_DIR}" -fsyntax-only "${source}"
      RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT status EQUAL 0)
      list(APPEND failures "${header} (${language})")
      message("${header} does not compile alone as ${language}:\n${output}")
    endif()
    math(EXPR count "${count} + 1")
  endforeach()
endforeach()

if(count EQUAL 0)
  message(FATAL_ERROR "no header was given")
endif()
if(failures)
  list(JOIN failures ", " failures)
  message(FATAL_ERROR "headers that do not compile alone: ${failures}")
endif()
message("${count} compilations of the contract's headers alone, as C11 and C++17: all compiled")
