# SPDX-License-Identifier: Apache-2.0
# Run as cmake -DPROBES=layer_probes.cmake -DNM=nm -P check_link_layers.cmake.
# PROBES lists the layers, the folders each may include from, and every
# target with its layer and the libraries it links, and each static library's
# file. A target may link a library of its own layer or of one below it,
# whose folder its layer may include from; a library of a layer above it or
# beside it (prism/ and caustics/) breaks the layering at link time, as an
# include of its headers would at compile time.
# Fails naming each such link, and each call (below) of a library not linked.
cmake_minimum_required(VERSION 3.25)
include(${PROBES})

set(failures "")
set(checked 0)
foreach(target IN LISTS TARGETS)
  set(layer ${LAYER_OF_${target}})
  foreach(link IN LISTS LINKS_OF_${target})
    if(NOT DEFINED LAYER_OF_${link})
      continue()  # not a library of a layer: an interface of flags, or imported
    endif()
    math(EXPR checked "${checked} + 1")
    set(below ${LAYER_OF_${link}})
    if(NOT below IN_LIST LAYER_${layer})
      list(APPEND failures "${target} (${layer}) links ${link} (${below})")
    endif()
  endforeach()
endforeach()

if(checked EQUAL 0)
  message(FATAL_ERROR "no link between the layers' libraries was checked")
endif()
if(failures)
  list(JOIN failures "; " failures)
  message(FATAL_ERROR "links that break the layering: ${failures}")
endif()
message("${checked} links between the layers' libraries, each to its own layer or one below")

# And each library links what it calls: a symbol a static library leaves
# undefined that another of the project's static libraries defines must be
# defined by one it links, directly or through those (a program that links
# both would hide the missing link). Symbols of the system's libraries and of
# object libraries (the host functions a program brings) are not ours here.
function(symbols archive option out)
  execute_process(COMMAND "${NM}" ${option} --format=just-symbols "${archive}"
    RESULT_VARIABLE status OUTPUT_VARIABLE text ERROR_QUIET)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${NM} cannot read ${archive}")
  endif()
  string(REGEX REPLACE "[^\n]*:\n" "" text "${text}")  # the members' names
  string(REPLACE "\n" ";" list "${text}")
  list(REMOVE_ITEM list "")
  list(REMOVE_DUPLICATES list)
  set(${out} "${list}" PARENT_SCOPE)
endfunction()

foreach(library IN LISTS ARCHIVES)
  symbols("${ARCHIVE_OF_${library}}" --defined-only defined)
  foreach(symbol IN LISTS defined)
    list(APPEND OWNERS_${symbol} ${library})
  endforeach()
endforeach()
set(unlinked "")
foreach(library IN LISTS ARCHIVES)
  set(reach ${library})
  set(next ${library})
  while(next)
    list(POP_FRONT next one)
    foreach(link IN LISTS LINKS_OF_${one})
      if(NOT link IN_LIST reach)
        list(APPEND reach ${link})
        list(APPEND next ${link})
      endif()
    endforeach()
  endwhile()
  symbols("${ARCHIVE_OF_${library}}" --undefined-only undefined)
  foreach(symbol IN LISTS undefined)
    if(NOT DEFINED OWNERS_${symbol})
      continue()
    endif()
    set(linked FALSE)
    foreach(owner IN LISTS OWNERS_${symbol})
      if(owner IN_LIST reach)
        set(linked TRUE)
      endif()
    endforeach()
    if(NOT linked)
      list(APPEND unlinked "${library} calls ${OWNERS_${symbol}} (${symbol}) without linking it")
    endif()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES unlinked)
list(LENGTH ARCHIVES archive_count)
if(archive_count EQUAL 0)
  message(FATAL_ERROR "no static library was read")
endif()
if(unlinked)
  list(JOIN unlinked "; " unlinked)
  message(FATAL_ERROR "libraries that call what they do not link: ${unlinked}")
endif()
message("${archive_count} static libraries, each linking what it calls of the others")
