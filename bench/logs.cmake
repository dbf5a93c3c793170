add_executable(bench_logs ${CMAKE_CURRENT_LIST_DIR}/logs/bench_logs.cpp)
target_link_libraries(bench_logs PRIVATE tovik_app)
