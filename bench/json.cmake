# Kernel throughput of the JSON formatter (in memory, no I/O):
#   build/bench/bench_json_kernel [--benchmark_filter=Format]
# The whole-process comparison with jq and python is the script bench/json.
find_package(benchmark QUIET)
if(benchmark_FOUND)
  add_executable(bench_json_kernel ${CMAKE_CURRENT_LIST_DIR}/json_kernel/bench_json_kernel.cpp)
  target_link_libraries(bench_json_kernel PRIVATE tovik_logic benchmark::benchmark)
endif()
