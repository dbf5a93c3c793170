tovik_add_test(test_calculators unit test_calculators.cpp)
tovik_add_test(test_calculator_screens ui test_calculator_screens.cpp)

# Screenshots of the calculator screens (not a test):
#   QT_QPA_PLATFORM=offscreen build/test/tests/calc_shots OUT_DIR [light|dark]
add_executable(calc_shots ${CMAKE_CURRENT_SOURCE_DIR}/calc_shots.cpp)
target_link_libraries(calc_shots PRIVATE tovik_test_support)
