tovik_add_test(test_window_display display ${CMAKE_CURRENT_SOURCE_DIR}/test_window_display.cpp)
