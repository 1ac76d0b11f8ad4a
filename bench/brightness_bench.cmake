lumeno_add_benchmark(brightness_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/brightness_bench.cpp
  LIBRARIES lumeno_brightness lumeno_platform_sim
)
