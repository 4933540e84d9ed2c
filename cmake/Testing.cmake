# GoogleTest from Debian's sources, built by each tree with its own compiler.
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
if(EXISTS /usr/src/googletest/CMakeLists.txt)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
else()
  message(FATAL_ERROR "Debian's googletest sources are missing: run scripts/setup-debian.sh")
endif()
include(GoogleTest)

# The harness folder of the Windows tree: private Wine prefix, HOME and Xvfb display.
set(ZV_WINE_ENV ${CMAKE_BINARY_DIR}/wine-env)
set(ZV_HARNESS_DIR ${CMAKE_SOURCE_DIR}/tests/harness)
set(ZV_DESKTOP_KEEPER ${CMAKE_BINARY_DIR}/tests/bin/desktop_keeper.exe)

# zv_add_gtest(target [LABELS ...]): registers a GoogleTest executable with ctest.
# Natively every test case is its own ctest test; under Wine one process runs the whole
# executable, since each Wine start costs about a second.
function(zv_add_gtest target)
  cmake_parse_arguments(ARG "" "" "LABELS" ${ARGN})
  target_link_libraries(${target} PRIVATE GTest::gtest GTest::gmock GTest::gtest_main)
  # Shared test code is included from the tests folder ("support/...").
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  zv_warnings(${target})
  if(WIN32)
    add_test(NAME ${target} COMMAND ${target} --gtest_color=no)
    zv_wine_test_properties(${target})
    if(ARG_LABELS)
      set_property(TEST ${target} APPEND PROPERTY LABELS ${ARG_LABELS})
    endif()
  else()
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 30 PROPERTIES LABELS "native;${ARG_LABELS}")
  endif()
endfunction()

# Gives a test the shared Wine environment, started before and stopped after the run.
function(zv_wine_test_properties test)
  set_tests_properties(${test} PROPERTIES
    FIXTURES_REQUIRED wine_env
    ENVIRONMENT "ZV_WINE_ENV=${ZV_WINE_ENV};ZV_EXIT_REPORTER=${CMAKE_BINARY_DIR}/tests/bin/report_exit.exe;ZV_DESKTOP_KEEPER=${ZV_DESKTOP_KEEPER}"
    LABELS wine)
endfunction()
