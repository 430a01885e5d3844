# SPDX-License-Identifier: Apache-2.0
# Runs the scene generator into a fresh folder and compares each scene's
# files with the committed ones, byte for byte.
#   cmake -DGENERATOR=... -DSCENES=... -DOUTPUT=... -DNAMES=a;b -P check_generated.cmake
file(REMOVE_RECURSE ${OUTPUT})
file(MAKE_DIRECTORY ${OUTPUT})
execute_process(COMMAND ${GENERATOR} ${OUTPUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "generate-scenes failed: ${status}")
endif()
set(stale)
foreach(name IN LISTS NAMES)
  foreach(file ${name}.gltf ${name}.bin)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUTPUT}/${file} ${SCENES}/${file}
      RESULT_VARIABLE different)
    if(different)
      list(APPEND stale ${file})
    endif()
  endforeach()
endforeach()
if(stale)
  message(FATAL_ERROR "scenes/ differs from the generator's output in: ${stale}. "
    "Run generate-scenes scenes/ and commit the files.")
endif()
message(STATUS "every scene file is the generator's output")
