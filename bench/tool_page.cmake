add_executable(bench_tool_page ${CMAKE_CURRENT_LIST_DIR}/tool_page/bench_tool_page.cpp)
target_link_libraries(bench_tool_page PRIVATE tovik_app)
