tovik_add_test(test_text_kernels unit test_text_kernels.cpp)
tovik_add_test(test_text_tools ui test_text_tools.cpp)
tovik_add_test(test_text_translation net test_text_translation.cpp)

# Screenshots of the text tool screens (not a test):
#   QT_QPA_PLATFORM=offscreen build/test/tests/text_shots OUT_DIR [light|dark]
add_executable(text_shots ${CMAKE_CURRENT_SOURCE_DIR}/text_shots.cpp)
target_link_libraries(text_shots PRIVATE tovik_test_support)
