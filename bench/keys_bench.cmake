lumeno_add_benchmark(keys_bench
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/keys_bench.cpp
  LIBRARIES lumeno_keys lumeno_platform_sim
)
