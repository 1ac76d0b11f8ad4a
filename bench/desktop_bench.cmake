# The lumeno executable started headless on an X server of its own: memory
# after launch, wake-ups while idle, launch-to-ready time, and what it costs
# while another program holds the brightness keys. A plain program, not a Google Benchmark: it
# measures another process from the outside.
if(LUMENO_BUILD_DESKTOP AND TARGET lumeno AND TARGET lumeno_linux_keys_testsupport)
  add_executable(desktop_bench ${CMAKE_CURRENT_LIST_DIR}/desktop_bench.cpp)
  target_link_libraries(desktop_bench PRIVATE lumeno_linux_keys_testsupport lumeno_displayservices_testsupport)
  target_compile_definitions(desktop_bench PRIVATE
    LUMENO_EXECUTABLE="$<TARGET_FILE:lumeno>"
    LUMENO_STAGE_DATADIR="${LUMENO_STAGE_DATADIR}"
    LUMENO_DISPLAYSERVICES_DIR="$<TARGET_FILE_DIR:lumeno-displayservices>")
  add_dependencies(desktop_bench lumeno)
endif()
