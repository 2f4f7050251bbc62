# SPDX-License-Identifier: GPL-3.0-or-later
# vexo_add_gtest(name SOURCES a.cpp b.cpp LIBS lib1 lib2 [SUITES Suite1 Suite2])
# One GoogleTest executable with the project's test main, registered with ctest test by test;
# with SUITES, one ctest test per suite instead, for suites that share a costly set-up
# (named <name>.<Suite>). Every test has a time limit, so that a test that hangs fails
# under a plain ctest instead of waiting for ever.
include(GoogleTest)
set(VEXO_TEST_TIMEOUT 600 CACHE STRING "Seconds a single registered test may run")
function(vexo_add_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;SUITES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} vexo_testmain GTest::gtest GTest::gmock)
  vexo_needs_unicode_data(${name})
  if(ARG_SUITES)
    foreach(suite ${ARG_SUITES})
      add_test(NAME ${name}.${suite} COMMAND ${name} --gtest_filter=${suite}.*
               WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
      set_tests_properties(${name}.${suite} PROPERTIES TIMEOUT ${VEXO_TEST_TIMEOUT})
    endforeach()
    return()
  endif()
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT ${VEXO_TEST_TIMEOUT})
endfunction()
