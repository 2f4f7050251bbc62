# vexo_add_gtest(name SOURCES a.cpp b.cpp LIBS lib1 lib2)
# One GoogleTest executable with the project's test main, registered with ctest test by test.
include(GoogleTest)
function(vexo_add_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} vexo_testmain GTest::gtest GTest::gmock)
  vexo_needs_unicode_data(${name})
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    DISCOVERY_TIMEOUT 60)
endfunction()
