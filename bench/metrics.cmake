# A bare Qt Widgets window repainting a label each second: the yardstick for
# the taskbar widget's CPU time and memory in bench/metrics.
add_executable(bench_bare_window ${CMAKE_CURRENT_SOURCE_DIR}/metrics_bare_window.cpp)
target_link_libraries(bench_bare_window PRIVATE Qt6::Widgets)
