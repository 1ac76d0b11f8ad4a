# Helpers shared by the build files.
#
# The program's code ("core") may depend on nothing but the standard library
# and other core libraries; backends live in the platform implementations.
# lumeno_add_core_library records each core target so that the check at the
# end of configuration can refuse a stray dependency.

set_property(GLOBAL PROPERTY LUMENO_CORE_TARGETS "")

function(lumeno_add_core_library name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  set_property(GLOBAL APPEND PROPERTY LUMENO_CORE_TARGETS ${name})
endfunction()

function(lumeno_check_core_dependencies)
  get_property(core GLOBAL PROPERTY LUMENO_CORE_TARGETS)
  foreach(target IN LISTS core)
    get_target_property(deps ${target} LINK_LIBRARIES)
    if(NOT deps)
      continue()
    endif()
    foreach(dep IN LISTS deps)
      if(NOT dep IN_LIST core)
        message(FATAL_ERROR
          "${target} links ${dep}: the program's code may only depend on other core libraries")
      endif()
    endforeach()
  endforeach()
endfunction()

# One GoogleTest executable per test folder; ctest sees every test case.
function(lumeno_add_test name)
  # TIMEOUT: seconds each test may take (default 120), for tests that drive
  # a slow real component many times.
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBRARIES" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
endfunction()

# A GoogleTest executable for the desktop platform: it runs inside a
# QApplication on Qt's offscreen platform (tests/support starts
# everything else a test needs: private buses, an X server).
function(lumeno_add_desktop_test name)
  # TIMEOUT: seconds each test may take (default 120), for tests that drive
  # a slow real component many times.
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBRARIES" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} lumeno_linux_testsupport GTest::gtest GTest::gmock)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT ${ARG_TIMEOUT}
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/support/lsan.supp:print_suppressions=0")
endfunction()
