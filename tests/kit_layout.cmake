tovik_add_test(test_kit_layout ui ${CMAKE_CURRENT_SOURCE_DIR}/test_kit_layout.cpp)
