# The list parsers in memory; bench/hot_parsers runs it beside a Python transcription.
add_executable(bench_hot_kernel ${CMAKE_CURRENT_LIST_DIR}/hot/bench_hot_kernel.cpp)
target_link_libraries(bench_hot_kernel PRIVATE tovik_logic)
