# SPDX-License-Identifier: Apache-2.0
# Run as cmake -DPROBES=layer_probes.cmake -P check_link_layers.cmake. PROBES
# lists the layers, the folders each may include from, and every target with
# its layer and the libraries it links. A target may link a library of its
# own layer or of one below it, whose folder its layer may include from; a
# library of a layer above it or beside it (prism/ and caustics/) breaks the
# layering at link time, as an include of its headers would at compile time.
# Fails naming each such link.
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
