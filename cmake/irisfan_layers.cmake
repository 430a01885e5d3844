# SPDX-License-Identifier: Apache-2.0
# The layers, bottom up, and what each may include: its own folder and the
# folders of the layers below it. Each layer's include root is a folder of the
# build tree holding links to exactly those source folders, so that an
# include that runs upward (or sideways, between prism/ and caustics/) names a
# folder its root does not hold, and fails to compile. tests/layers shows it
# does, for every target of every layer, and that no target links a library
# of a layer above or beside its own.
#
#   layer     its include root: the folders it may include from
set(IRISFAN_LAYERS irisfan plugin standin glass display prism caustics scenes programs tests)
set(IRISFAN_LAYER_irisfan irisfan)
set(IRISFAN_LAYER_plugin ${IRISFAN_LAYER_irisfan} plugin)
set(IRISFAN_LAYER_standin ${IRISFAN_LAYER_plugin} standin)
set(IRISFAN_LAYER_glass ${IRISFAN_LAYER_standin} glass)
set(IRISFAN_LAYER_display ${IRISFAN_LAYER_glass} display)
set(IRISFAN_LAYER_prism ${IRISFAN_LAYER_display} prism)
set(IRISFAN_LAYER_caustics ${IRISFAN_LAYER_display} caustics)
set(IRISFAN_LAYER_scenes ${IRISFAN_LAYER_caustics} scenes)
set(IRISFAN_LAYER_programs ${IRISFAN_LAYER_display} prism caustics programs)
# tests/ and bench/, the top: everything.
set(IRISFAN_LAYER_tests ${IRISFAN_LAYER_programs} scenes tests bench)

# The source folder of each name: the contract's headers sit in include/.
function(irisfan_layer_folder name out)
  if(name STREQUAL "irisfan")
    set(${out} ${PROJECT_SOURCE_DIR}/include/irisfan PARENT_SCOPE)
  else()
    set(${out} ${PROJECT_SOURCE_DIR}/${name} PARENT_SCOPE)
  endif()
endfunction()

foreach(layer IN LISTS IRISFAN_LAYERS)
  set(root ${PROJECT_BINARY_DIR}/layers/${layer})
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root})
  foreach(name IN LISTS IRISFAN_LAYER_${layer})
    irisfan_layer_folder(${name} folder)
    file(CREATE_LINK ${folder} ${root}/${name} SYMBOLIC)
  endforeach()
  set(IRISFAN_LAYER_ROOT_${layer} ${root})
endforeach()

# irisfan_layer(LAYER): the targets of the calling folder and its subfolders
# are in LAYER, and include through its root only. Each folder's
# CMakeLists.txt says its layer first.
function(irisfan_layer layer)
  if(NOT DEFINED IRISFAN_LAYER_ROOT_${layer})
    message(FATAL_ERROR "irisfan_layer: no layer \"${layer}\" (${IRISFAN_LAYERS})")
  endif()
  include_directories(${IRISFAN_LAYER_ROOT_${layer}})
  set_directory_properties(PROPERTIES IRISFAN_LAYER ${layer})
endfunction()
define_property(DIRECTORY PROPERTY IRISFAN_LAYER INHERITED
  BRIEF_DOCS "The layer of the folder's targets" FULL_DOCS "Set by irisfan_layer().")
