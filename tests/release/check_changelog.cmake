# SPDX-License-Identifier: Apache-2.0
# Fails unless the newest released entry of the changelog, the first heading
# "## [X.Y.Z]" after [Unreleased], is the project's version.
#
#   cmake -DCHANGELOG=FILE -DVERSION=X.Y.Z -P check_changelog.cmake
file(STRINGS ${CHANGELOG} headings REGEX "^## \\[[0-9]")
list(LENGTH headings count)
if(count EQUAL 0)
  message(FATAL_ERROR "${CHANGELOG} has no released entry")
endif()
list(GET headings 0 newest)
string(REGEX REPLACE "^## \\[([^]]*)\\].*" "\\1" newest_version "${newest}")
if(NOT newest_version STREQUAL VERSION)
  message(FATAL_ERROR
    "the newest entry of ${CHANGELOG} is ${newest_version}, not the project's version ${VERSION}")
endif()
message(STATUS "${CHANGELOG}: the newest entry is ${VERSION}, the project's version")
