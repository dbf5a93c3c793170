tovik_add_test(test_system_kernels unit test_system_kernels.cpp)
tovik_add_test(test_system_widget unit test_system_widget.cpp)
tovik_add_test(test_system_tools ui test_system_tools.cpp)

# Renders the hardware information, benchmark and toolbox screens to PNG files:
#   QT_QPA_PLATFORM=offscreen build/test/tests/system_shots OUT_DIR [light|dark]
add_executable(system_shots system_shots.cpp)
target_link_libraries(system_shots PRIVATE tovik_test_support)
tovik_add_test(test_taskbar_widget ui test_taskbar_widget.cpp)
