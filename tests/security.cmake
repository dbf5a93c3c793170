tovik_add_test(test_security_kernels unit test_security_kernels.cpp)
tovik_add_test(test_security_tools ui test_security_tools.cpp)

# Renders the six screens with results in light or dark to PNG files:
#   QT_QPA_PLATFORM=offscreen build/test/tests/security_shots OUT_DIR [light|dark]
add_executable(security_shots security_shots.cpp)
target_link_libraries(security_shots PRIVATE tovik_test_support)
