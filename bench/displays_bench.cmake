lumeno_add_benchmark(displays_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/displays_bench.cpp
  LIBRARIES lumeno_displayservices_testsupport lumeno_drm lumeno_brightness lumeno_platform_shared
)
