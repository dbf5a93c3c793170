tovik_add_test(test_shell ui ${CMAKE_CURRENT_SOURCE_DIR}/test_shell.cpp)

# Screenshot tool for development (not a test): renders the shell offscreen.
#   QT_QPA_PLATFORM=offscreen build/tests/tovik_shots OUT_DIR
add_executable(tovik_shots ${CMAKE_CURRENT_SOURCE_DIR}/tovik_shots.cpp)
target_link_libraries(tovik_shots PRIVATE tovik_test_support)
