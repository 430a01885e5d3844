# SPDX-License-Identifier: Apache-2.0
# The documents installed in share/doc/irisfan/. The README installed is the
# repository's less what lies between its "<!-- source tree" and
# "<!-- /source tree -->" marks (the parts about files only the source tree
# holds), and every file it links to is installed beside it at the same
# relative path, so that each of its links leads to a file that ships.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/README.md)
file(READ ${PROJECT_SOURCE_DIR}/README.md irisfan_readme)
set(irisfan_shipped_readme "")
while(TRUE)
  string(FIND "${irisfan_readme}" "<!-- source tree" begin)
  if(begin EQUAL -1)
    break()
  endif()
  string(FIND "${irisfan_readme}" "<!-- /source tree -->" end)
  if(end LESS begin)
    message(FATAL_ERROR "README.md: a \"<!-- source tree\" mark without its \"<!-- /source tree -->\"")
  endif()
  string(SUBSTRING "${irisfan_readme}" 0 ${begin} kept)
  string(APPEND irisfan_shipped_readme "${kept}")
  string(LENGTH "<!-- /source tree -->" mark_length)
  math(EXPR after "${end} + ${mark_length}")
  string(SUBSTRING "${irisfan_readme}" ${after} -1 irisfan_readme)
  string(REGEX REPLACE "^\n+" "" irisfan_readme "${irisfan_readme}")
endwhile()
string(FIND "${irisfan_readme}" "<!-- /source tree -->" stray)
if(NOT stray EQUAL -1)
  message(FATAL_ERROR "README.md: a \"<!-- /source tree -->\" mark without its beginning")
endif()
string(APPEND irisfan_shipped_readme "${irisfan_readme}")
string(REGEX REPLACE "\n+$" "\n" irisfan_shipped_readme "${irisfan_shipped_readme}")
file(WRITE ${PROJECT_BINARY_DIR}/shipped-docs/README.md "${irisfan_shipped_readme}")

# The files its links and pictures lead to: a relative path, less any #anchor.
string(REGEX MATCHALL "\\]\\([^)#:]+[)#]" irisfan_links "${irisfan_shipped_readme}")
list(TRANSFORM irisfan_links REPLACE "[]()#]" "")
list(REMOVE_DUPLICATES irisfan_links)
foreach(link IN LISTS irisfan_links)
  if(NOT EXISTS ${PROJECT_SOURCE_DIR}/${link} OR IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${link})
    message(FATAL_ERROR "README.md links to ${link}, which is no file of the source tree to ship")
  endif()
  get_filename_component(folder ${link} DIRECTORY)
  install(FILES ${link} DESTINATION ${CMAKE_INSTALL_DOCDIR}/${folder})
endforeach()

install(FILES ${PROJECT_BINARY_DIR}/shipped-docs/README.md LICENSE CHANGELOG.md THIRD-PARTY-NOTICES
  DESTINATION ${CMAKE_INSTALL_DOCDIR})
