# GoogleTest for the Windows target, built from the sources Debian's libgtest-dev ships.
set(GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources")
set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
include(GoogleTest)

# One test executable per folder of tests/; every case becomes one ctest entry. WINDOWED: the
# tests make windows, and the program's start runs before the first of them.
function(add_suite_test name)
  cmake_parse_arguments(T "WINDOWED" "" "SOURCES;LIBS;PROPERTIES" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  if(T_WINDOWED)
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/testutil/application_start.cpp)
  endif()
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  target_link_options(${name} PRIVATE -static)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES TIMEOUT 120 ${T_PROPERTIES})
endfunction()
