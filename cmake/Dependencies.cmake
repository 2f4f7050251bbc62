# SPDX-License-Identifier: GPL-3.0-or-later
# Third-party libraries, as imported targets under the vexo:: names the folders link to.
find_package(PkgConfig REQUIRED)

pkg_check_modules(POPPLER REQUIRED poppler)
pkg_get_variable(POPPLER_DATA_DIR poppler-data poppler_datadir)
if(NOT POPPLER_DATA_DIR)
  set(POPPLER_DATA_DIR /usr/share/poppler)
endif()
add_library(vexo_poppler INTERFACE)
# Poppler's headers are not warning-clean: include them as system headers.
target_include_directories(vexo_poppler SYSTEM INTERFACE ${POPPLER_INCLUDE_DIRS})
target_link_directories(vexo_poppler INTERFACE ${POPPLER_LIBRARY_DIRS})
target_link_libraries(vexo_poppler INTERFACE ${POPPLER_LIBRARIES})
add_library(vexo::poppler ALIAS vexo_poppler)

find_package(JPEG REQUIRED)
find_package(PNG REQUIRED)
find_package(GIF REQUIRED)
find_package(ZLIB REQUIRED)
find_package(Threads REQUIRED)
# Whole page backgrounds are compressed with libdeflate (much faster than zlib, same sizes).
pkg_check_modules(LIBDEFLATE REQUIRED IMPORTED_TARGET libdeflate)

if(VEXO_BUILD_GUI)
  find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets Network Test)
endif()
if(VEXO_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(VEXO_BUILD_BENCH)
  find_package(benchmark QUIET)
endif()
