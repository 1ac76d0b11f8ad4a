# Runs one scenario (see CMakeLists.txt) and fails with a diff when lumeno-sim
# printed anything else, or ended with another status.
#   -DSIMULATOR=path/to/lumeno-sim -DSCRIPT=path/to/NAME.sim -DACTUAL_DIR=dir
cmake_minimum_required(VERSION 3.25)

get_filename_component(directory ${SCRIPT} DIRECTORY)
get_filename_component(name ${SCRIPT} NAME_WE)
set(expected_file ${directory}/${name}.expected)
set(status_file ${directory}/${name}.status)
set(stderr_file ${directory}/${name}.stderr)

if(name MATCHES "^demo-")
  # A pipe, not a file, so that lumeno-sim takes it for a person typing.
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E cat ${SCRIPT}
    COMMAND ${SIMULATOR} --demo
    OUTPUT_VARIABLE actual_output
    ERROR_VARIABLE actual_error
    RESULT_VARIABLE actual_status)
else()
  execute_process(
    COMMAND ${SIMULATOR} ${SCRIPT}
    OUTPUT_VARIABLE actual_output
    ERROR_VARIABLE actual_error
    RESULT_VARIABLE actual_status)
endif()

set(expected_status 0)
if(EXISTS ${status_file})
  file(STRINGS ${status_file} expected_status LIMIT_COUNT 1)
endif()

set(failures "")
file(WRITE ${ACTUAL_DIR}/${name}.actual "${actual_output}")
if(NOT EXISTS ${expected_file})
  string(APPEND failures "missing ${expected_file}\n")
else()
  file(READ ${expected_file} expected_output)
  if(NOT actual_output STREQUAL expected_output)
    execute_process(COMMAND diff -u ${expected_file} ${ACTUAL_DIR}/${name}.actual OUTPUT_VARIABLE difference)
    string(APPEND failures "standard output differs (expected, actual):\n${difference}\n")
  endif()
endif()
if(EXISTS ${stderr_file})
  file(READ ${stderr_file} expected_error)
  if(NOT actual_error STREQUAL expected_error)
    string(APPEND failures "standard error differs:\n expected: ${expected_error}\n actual:   ${actual_error}\n")
  endif()
elseif(NOT actual_error STREQUAL "")
  string(APPEND failures "unexpected standard error:\n${actual_error}\n")
endif()
if(NOT actual_status STREQUAL expected_status)
  string(APPEND failures "exit status ${actual_status}, expected ${expected_status}\n")
endif()

if(NOT failures STREQUAL "")
  message(FATAL_ERROR "scenario ${name}:\n${failures}")
endif()
