# SPDX-License-Identifier: Apache-2.0
# Run as cmake -DINPUT=file.cmf -DOUTPUT=file.cpp -P colour_matching_table.cmake:
# turns a colour matching function file of Debian's colord-data (a CGATS text
# with SPECTRAL_START_NM, SPECTRAL_END_NM, SPECTRAL_BANDS and, between
# BEGIN_DATA and END_DATA, one line of samples each for x, y and z) into the
# C++ definition of kColourMatching (glass/colour_matching.h). The samples are
# copied digit for digit, so the program holds exactly the published table.
if(NOT DEFINED INPUT OR NOT DEFINED OUTPUT)
  message(FATAL_ERROR "colour_matching_table.cmake needs -DINPUT= and -DOUTPUT=")
endif()

file(STRINGS "${INPUT}" lines)
set(start "")
set(end "")
set(bands "")
set(rows "")
set(in_data FALSE)
foreach(line IN LISTS lines)
  string(STRIP "${line}" line)
  if(line MATCHES "^SPECTRAL_START_NM[ \t]+([0-9.]+)$")
    set(start "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^SPECTRAL_END_NM[ \t]+([0-9.]+)$")
    set(end "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^SPECTRAL_BANDS[ \t]+([0-9]+)$")
    set(bands "${CMAKE_MATCH_1}")
  elseif(line STREQUAL "BEGIN_DATA")
    set(in_data TRUE)
  elseif(line STREQUAL "END_DATA")
    set(in_data FALSE)
  elseif(in_data)
    string(REGEX REPLACE "[ \t]+" ";" samples "${line}")
    list(LENGTH samples count)
    if(NOT count EQUAL bands)
      message(FATAL_ERROR "${INPUT}: a line of ${count} samples, not ${bands}")
    endif()
    foreach(sample IN LISTS samples)
      if(NOT sample MATCHES "^[0-9]+(\\.[0-9]*)?([eE][-+]?[0-9]+)?$")
        message(FATAL_ERROR "${INPUT}: \"${sample}\" is not a sample")
      endif()
    endforeach()
    string(REPLACE ";" ", " samples "${samples}")
    list(APPEND rows "${samples}")
  endif()
endforeach()

list(LENGTH rows row_count)
if(start STREQUAL "" OR end STREQUAL "" OR bands STREQUAL "" OR NOT row_count EQUAL 3)
  message(FATAL_ERROR "${INPUT}: not a table of three colour matching functions")
endif()
list(GET rows 0 x)
list(GET rows 1 y)
list(GET rows 2 z)

get_filename_component(input_name "${INPUT}" NAME)
file(WRITE "${OUTPUT}" "\
// Generated at build time from ${input_name} by cmake/colour_matching_table.cmake.
#include \"glass/colour_matching.h\"

namespace {
const double kX[] = {${x}};
const double kY[] = {${y}};
const double kZ[] = {${z}};
static_assert(sizeof kX / sizeof kX[0] == ${bands});
}  // namespace

const ColourMatchingTable kColourMatching = {${start}, ${end}, ${bands}, kX, kY, kZ};
")
