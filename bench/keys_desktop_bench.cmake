# The brightness keys end to end on a headless desktop: an XTest press on an
# X server of its own until the fixture backlight holds the new value, and
# `lumeno step up|down` from process start to the same. A plain program, not
# a Google Benchmark: it measures other processes from the outside.
if(LUMENO_BUILD_DESKTOP AND TARGET lumeno AND TARGET lumeno_linux_keys_testsupport)
  add_executable(keys_desktop_bench ${CMAKE_CURRENT_LIST_DIR}/keys_desktop_bench.cpp)
  target_link_libraries(keys_desktop_bench PRIVATE lumeno_linux_keys_testsupport lumeno_displayservices_testsupport)
  target_compile_definitions(keys_desktop_bench PRIVATE LUMENO_EXECUTABLE="$<TARGET_FILE:lumeno>")
  add_dependencies(keys_desktop_bench lumeno)
endif()
